// Build tool: turns a UTF-8 text file into UTF-16LE with a byte-order mark and CR LF line
// ends, the form the engine's message table is stored in.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/base/String.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: txt2utf16 IN.txt OUT.bin\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "txt2utf16: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  std::u16string units = varnel::Utf8ToUtf16(text);
  std::u16string out;
  out.push_back(0xFEFF);
  for (char16_t c : units) {
    if (c == u'\r') continue;
    if (c == u'\n') out.push_back(u'\r');
    out.push_back(c);
  }
  std::ofstream file(argv[2], std::ios::binary);
  for (char16_t c : out) {
    const char bytes[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    file.write(bytes, 2);
  }
  if (!file) {
    std::fprintf(stderr, "txt2utf16: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
