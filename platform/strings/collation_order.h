// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The indexes of `texts` in CompareText order, texts that sort equal in the order they came;
// each text's collation is worked out once.
std::vector<std::size_t> CollationOrder(const std::vector<std::string>& texts);
