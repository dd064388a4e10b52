// The libraries this program links, for the notices at the end of the log. Versions are the
// ones the build found; the texts are the libraries' own short notices.
#include <map>
#include <string>

#include "engine/core/Logger.hpp"

namespace varnel {

// Builds the list on the first call and returns the same vector from then on, so the reference
// stays usable while the program runs. Initialisation of a function's static is thread-safe, so
// first calls from two threads still build it once.
const std::vector<LibraryNotice>& LinkedLibraryNotices() {
  static const std::vector<LibraryNotice> notices = [] {
    // Each pair is a module name and its version. The included text must supply at least one pair,
    // since standard C++ has no empty arrays.
    static const std::pair<const char*, const char*> kFound[] = {
#include "LibraryVersions.inc"
    };
    // Keyed by the module name exactly as it appears in kFound. Each entry gives the display name,
    // an empty version to be filled in below, the notice texts and the licence name.
    const std::map<std::string, LibraryNotice> known = {
        {"sdl2", {"SDL2", "", {"Simple DirectMedia Layer", "Copyright (C) 1997-2023 Sam Lantinga"}, "zlib License"}},
        {"epoxy", {"libepoxy", "", {"Copyright (C) 2013-2014 Intel Corporation"}, "MIT License"}},
        {"freetype2",
         {"FreeType",
          "",
          {"Portions of this software are copyright (C) The FreeType Project (www.freetype.org). All rights reserved."},
          "FreeType License"}},
        {"zlib", {"zlib", "", {"Copyright (C) 1995-2022 Jean-loup Gailly and Mark Adler"}, "zlib License"}},
        {"libpng",
         {"libpng",
          "",
          {"Copyright (c) 1995-2022 The PNG Reference Library Authors"},
          "PNG Reference Library License version 2"}},
        {"libjpeg",
         {"libjpeg-turbo",
          "",
          {"This software is based in part on the work of the Independent JPEG Group."},
          "IJG License, Modified BSD License, zlib License"}},
        {"libopenjp2",
         {"OpenJPEG",
          "",
          {"Copyright (c) 2002-2014, Universite catholique de Louvain (UCL), Belgium",
           "Copyright (c) 2002-2014, Professor Benoit Macq"},
          "BSD 2-Clause License"}},
        {"libwebp", {"libwebp", "", {"Copyright (c) 2010, Google Inc. All rights reserved."}, "BSD 3-Clause License"}},
        {"libtiff-4",
         {"LibTIFF",
          "",
          {"Copyright (c) 1988-1997 Sam Leffler", "Copyright (c) 1991-1997 Silicon Graphics, Inc."},
          "libtiff License"}},
        {"libmpg123",
         {"mpg123",
          "",
          {"Copyright (c) 1995-2023 by Michael Hipp and others"},
          "GNU Lesser General Public License 2.1"}},
        {"ogg", {"libogg", "", {"Copyright (c) 2002, Xiph.org Foundation"}, "BSD 3-Clause License"}},
        {"vorbis", {"libvorbis", "", {"Copyright (c) 2002-2020 Xiph.org Foundation"}, "BSD 3-Clause License"}},
        {"vorbisfile", {"libvorbisfile", "", {"Copyright (c) 2002-2020 Xiph.org Foundation"}, "BSD 3-Clause License"}},
        {"opus",
         {"libopus",
          "",
          {"Copyright 2001-2023 Xiph.Org, Skype Limited, Octasic, Jean-Marc Valin, Timothy B. Terriberry, CSIRO, "
           "Gregory Maxwell, Mark Borgerding, Erik de Castro Lopo"},
          "BSD 3-Clause License"}},
        {"opusfile",
         {"opusfile", "", {"Copyright (c) 1994-2013 Xiph.Org Foundation and contributors"}, "BSD 3-Clause License"}},
        {"fmt",
         {"{fmt}", "", {"Copyright (c) 2012 - present, Victor Zverovich and {fmt} contributors"}, "MIT License"}},
    };
    std::vector<LibraryNotice> out;
    // The result follows the order of kFound, not the map's alphabetical one.
    for (const auto& [module, version] : kFound) {
      const auto it = known.find(module);
      // A module without an entry in `known` is left out without any message, so a newly linked
      // library shows up only once its texts are added above.
      if (it == known.end()) continue;
      // A copy, because the map is const and its entries carry no version. For a pair {"zlib",
      // "1.2"} the copy keeps the texts found under "zlib" and gets "1.2" as its version.
      LibraryNotice n = it->second;
      n.version = version;
      out.push_back(std::move(n));
    }
    // The built-in font is data, not a library, but its licence asks to be named too.
    out.push_back(
        {"DejaVu Sans",
         "2.37",
         {"Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved.", "DejaVu changes are in public domain."},
         "Bitstream Vera Fonts Copyright License"});
    // The font entry is therefore last and present whatever kFound holds, with its version written
    // out by hand, so it has to be changed here when the font data changes.
    return out;
  }();
  return notices;
}

}  // namespace varnel
