/*
 * Keeps one process-wide copy of the arguments, replaced whole by SetArguments and shared by all
 * CCommandLine objects.
 */
#include "engine/core/CommandLine.hpp"

namespace varnel {
namespace {
std::vector<std::string> g_arguments;
}

void CCommandLine::SetArguments(int argc, char** argv) { g_arguments.assign(argv, argv + argc); }

const std::vector<std::string>& CCommandLine::arguments() const { return g_arguments; }

}  // namespace varnel
