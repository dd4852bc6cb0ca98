#pragma once
#include <string>

// A fresh random GUID as 32 lower-case hexadecimal digits without separators.
std::string NewGuid();
