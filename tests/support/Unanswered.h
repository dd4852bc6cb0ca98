#pragma once
// Two answers that never end on their own: one that never comes, and one that trickles a byte
// now and then past the shared cap. Each must end at its deadline like a refused request.
#include <string>
#include <vector>

#include "platform/services/Http.h"
#include "support/FakeHttp.h"

struct Unanswered {
    const char* name;
    FakeHttp::Answer answer;
    double deadline;  // when the request must have failed, from its start
};

inline std::vector<Unanswered> UnansweredAnswers(const std::string& body) {
    return {
        {"hang", FakeHttp::Silent(), kAnswerSilenceSeconds},
        {"trickle", FakeHttp::Ok(body).After(kAnswerCapSeconds * 2).Trickling(5), kAnswerCapSeconds},
    };
}
