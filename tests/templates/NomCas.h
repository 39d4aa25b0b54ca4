#pragma once
// Names of the cases of a table-driven test: cas0, cas1... (the cases carry
// texts that gtest would otherwise print as bytes in the test names).

#include <gtest/gtest.h>
#include <string>

struct NomCas {
  template <class T>
  std::string operator()(const testing::TestParamInfo<T>& info) const {
    return "cas" + std::to_string(info.index);
  }
};
