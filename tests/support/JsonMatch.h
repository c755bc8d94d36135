// Compares a JSON value with an expected one: numbers within a small tolerance (floats printed
// by different builds may differ in their last digits), everything else exactly. Returns the
// path of the first difference, or "" when they match. Object keys the expectation does not name
// are not compared.
#pragma once

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

namespace zel::test {

inline std::string jsonMismatch(const nlohmann::json& actual, const nlohmann::json& expected,
                                const std::string& path = "$") {
    if (expected.is_number() && actual.is_number()) {
        double a = actual.get<double>(), e = expected.get<double>();
        return std::fabs(a - e) <= 1e-3 * std::max(1.0, std::fabs(e))
                   ? ""
                   : path + ": " + actual.dump() + " != " + expected.dump();
    }
    if (expected.type() != actual.type())
        return path + ": " + actual.dump() + " != " + expected.dump();
    if (expected.is_object()) {
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            if (!actual.contains(it.key())) return path + "." + it.key() + ": missing";
            std::string m = jsonMismatch(actual.at(it.key()), it.value(), path + "." + it.key());
            if (!m.empty()) return m;
        }
        // Keys the expectation does not name are not compared: the snapshot grows new keys.
        return "";
    }
    if (expected.is_array()) {
        if (expected.size() != actual.size())
            return path + ": " + std::to_string(actual.size()) + " entries, expected " +
                   std::to_string(expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            std::string m =
                jsonMismatch(actual[i], expected[i], path + "[" + std::to_string(i) + "]");
            if (!m.empty()) return m;
        }
        return "";
    }
    return actual == expected ? "" : path + ": " + actual.dump() + " != " + expected.dump();
}

}  // namespace zel::test
