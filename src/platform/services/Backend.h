#pragma once
#include <string>
#include <string_view>

// The addresses of the two back ends: settings, never built into requests by hand.
struct Backend {
    std::string restBase = "http://127.0.0.1:8080";    // every REST path follows it ("/prod/...")
    std::string webSocketUrl = "ws://127.0.0.1:8080/prod";
    // The booking page of the scheduling service's account, without a trailing "/"; empty: the
    // stand-in page of the local back end.
    std::string bookingBase;

    std::string Api(std::string_view path) const {
        std::string base = restBase;
        while (!base.empty() && base.back() == '/') base.pop_back();
        return base + std::string(path);
    }

    std::string Booking() const {
        std::string base = bookingBase.empty() ? Api(kLocalBookingPath) : bookingBase;
        while (!base.empty() && base.back() == '/') base.pop_back();
        return base;
    }
    static constexpr std::string_view kLocalBookingPath = "/agendar";
};
