// Text operations with the edge rules the screens rely on. Texts are bytes
// of code page 437; positions are 1-based. Bad arguments raise error 5.
#pragma once

#include <string>
#include <string_view>

namespace kelvoran {

std::string upperCase(std::string_view s);            // a-z only
std::string trimLeft(std::string_view s);             // blanks (32) only
std::string trimRight(std::string_view s);
std::string leftPart(std::string_view s, int n);
std::string rightPart(std::string_view s, int n);
std::string middlePart(std::string_view s, int start, int n = 32767);
// Replaces characters of t from start with r, at most n, never past t's end.
void overwriteInPlace(std::string& t, int start, int n, std::string_view r);
int search(std::string_view s, std::string_view t);   // 0 when absent; empty t gives 1
std::string repeatChar(int n, int code);
std::string blanks(int n);
std::string character(int code);
int code(std::string_view s);

}  // namespace kelvoran
