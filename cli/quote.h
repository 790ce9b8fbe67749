// SPDX-FileCopyrightText: 2026 The scramble64 developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace cli {

// A file name as the GNU tools put it in a message: as it is when it holds only characters that
// are safe in a shell word, else in single quotes, with each control character, invalid byte and
// single quote written as the shell would read it back ('a'$'\n''b'). A name can then neither
// break a message into two lines nor send an escape sequence to the terminal.
std::string QuoteFileName(std::string_view name);

// A value from the command line, such as a code page's name, put in a message: as QuoteFileName
// has it, but always in quotes, which set it apart from the words around it.
std::string QuoteArgument(std::string_view value);

}  // namespace cli
