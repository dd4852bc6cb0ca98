/*
 * Builds the JSON text that the board tests hand to the fakes, as server answers and as a saved
 * read-mark document. The pieces nest: single notices go into a list as finished objects. Values
 * are pasted in without escaping, so a quote or backslash in one would break the JSON.
 */
#pragma once
// The main scene on fakes with a seeded login, for the board, push, activities and
// configuration tests.
#include <gtest/gtest.h>

#include <string>

#include "profile/ProfileKit.h"
#include "shell/Messages.h"
#include "shell/Push_Registration.h"

namespace boardtest {

using profiletest::MainWorld;
using profiletest::SeedLogin;

inline std::string Notice(const std::string& id, const std::string& date, const std::string& title = "Aviso") {
    return R"({"messageid":")" + id + R"(","date":")" + date + R"(","title":")" + title +
           R"(","message":"Texto de )" + id + R"(","sender":"Coordenação","messageStatus":""})";
}

inline std::string Notices(std::initializer_list<std::string> items) {
    std::string out = "[";
    // While the text is just the bracket its size is 1, so the first item gets no comma.
    for (const auto& n : items) out += (out.size() > 1 ? "," : "") + n;
    return out + "]";
}

inline std::string Marks(std::initializer_list<const char*> ids) {
    std::string out = "[";
    for (const char* id : ids) out += std::string(out.size() > 1 ? "," : "") + R"({"messageID":")" + id + R"(","messageStatus":"Read"})";
    return out + "]";
}

}  // namespace boardtest
