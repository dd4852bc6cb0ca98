/*
 * Checks the two helpers that build request addresses: percent-encoding of a single value, and
 * joining base, path and query into one url. Each test walks a table that pairs input with its
 * exact expected text, so a new rule goes in as a new row.
 */
#include <gtest/gtest.h>

#include "platform/services/Http.h"

namespace {

TEST(QueryValue, EncodesReservedAndUtf8Characters) {
    // The row with the zero byte passes a length of 3, because a string built from the bare
    // literal would end at that byte and hold just "a".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a+b", "a%2Bb"},
        {"a&b=c", "a%26b%3Dc"},
        {"?#/[]@", "%3F%23%2F%5B%5D%40"},
        {"!$'()*,;:", "%21%24%27%28%29%2A%2C%3B%3A"},
        {"100%", "100%25"},
        {"%20", "%2520"},  // already encoded text is encoded again, not trusted
        {"coração", "cora%C3%A7%C3%A3o"},
        {"São Paulo", "S%C3%A3o%20Paulo"},
        {"😀", "%F0%9F%98%80"},
        {std::string("a\0b", 3), "a%00b"},
        {"\r\n", "%0D%0A"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(QueryValue(in), out) << in;
}

TEST(BuildUrl, JoinsWithOneSlashAndEncodesTheQuery) {
    struct Case {
        std::string base, path;
        QueryParams query;
        std::string url;
    };
    // A path that already holds a query gets further parameters after & instead of a second ?, and
    // an empty value still keeps its equals sign.
    const std::vector<Case> cases = {
        {"https://h", "/prod/x", {}, "https://h/prod/x"},
        {"https://h/", "/prod/x", {}, "https://h/prod/x"},
        {"https://h/", "prod/x", {}, "https://h/prod/x"},
        {"https://h", "prod/x", {}, "https://h/prod/x"},
        {"https://h/api", "", {}, "https://h/api"},
        {"https://h", "/prod/x", {{"userid", "7"}, {"schoolid", "3"}}, "https://h/prod/x?userid=7&schoolid=3"},
        {"https://h", "/prod/x?page=1", {{"q", "a b"}}, "https://h/prod/x?page=1&q=a%20b"},
        {"http://127.0.0.1:8080/", "/prod/x", {{"nome", "João&Ana"}}, "http://127.0.0.1:8080/prod/x?nome=Jo%C3%A3o%26Ana"},
        {"https://h", "/prod/x", {{"a=b", ""}}, "https://h/prod/x?a%3Db="},
    };
    for (const auto& c : cases) EXPECT_EQ(BuildUrl(c.base, c.path, c.query), c.url) << c.base << " + " << c.path;
}

}  // namespace
