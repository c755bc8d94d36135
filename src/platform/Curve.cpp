/*
 * Evaluates keyframed curves and builds them from JSON or from code. Both routes append through
 * addKey, which keeps key times strictly increasing. Evaluation relies on that order for its
 * binary search and for a nonzero segment length when interpolating.
 */
#include "Curve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace zel {

namespace {

float hermite(const Keyframe& a, const Keyframe& b, float t) {
    float span = b.time - a.time;
    // Position within the segment, from 0 at a to 1 at b.
    float s = (t - a.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    // Weights for the two values and two tangents. At s = 0.5 they are 0.5, 0.125, 0.5 and -0.125,
    // so flat tangents give the average of the values.
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so they scale with the length of the segment.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

template <class Json>
float readNumber(const Json& key, const char* field, bool required, const std::string& where,
                 std::size_t index) {
    std::string at = "key " + std::to_string(index) + " field \"" + field + "\"";
    auto it = key.find(field);
    if (it == key.end()) {
        if (required) fail(where, at + " is missing");
        return 0.0f;
    }
    if (!it->is_number()) fail(where, at + " is not a number");
    float v = it->template get<float>();
    // Tested after the conversion, so a number that became infinite as a float is refused too.
    if (!std::isfinite(v)) fail(where, at + " is not a finite number");
    return v;
}

template <class Json>
Curve readCurve(const Json& keys, const std::string& where) {
    if (!keys.is_array()) fail(where, "a curve must be an array of keys");
    std::vector<Keyframe> out;
    out.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto& key = keys[i];
        if (!key.is_object()) fail(where, "key " + std::to_string(i) + " is not an object");
        Keyframe k;
        k.time = readNumber(key, "t", true, where, i);
        k.value = readNumber(key, "v", true, where, i);
        k.inTangent = readNumber(key, "in", false, where, i);
        k.outTangent = readNumber(key, "out", false, where, i);
        // Checked here ahead of addKey so that the error can name the key and where it came from.
        if (!out.empty() && k.time <= out.back().time)
            fail(where,
                 "key " + std::to_string(i) + " field \"t\" must be later than the key before it");
        out.push_back(k);
    }
    return Curve(std::move(out));
}

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) {
    keys_.reserve(keys.size());
    for (const Keyframe& k : keys) addKey(k);
}

Curve Curve::linear(float t0, float v0, float t1, float v1) {
    // Equal tangents at the chord's slope make the cubic a straight line: (0, 0) to (2, 1) gives
    // 0.5. Unless t1 is later than t0, addKey throws.
    float slope = (v1 - v0) / (t1 - t0);
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::fromJson(const nlohmann::json& keys, const std::string& where) {
    return readCurve(keys, where);
}

Curve Curve::fromJson(const nlohmann::ordered_json& keys, const std::string& where) {
    return readCurve(keys, where);
}

float Curve::evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // Finds the first key strictly later than t. The two checks above guarantee a key on either
    // side; with keys at 0, 1 and 3, t = 1 uses the segment from 1 to 3.
    auto after = std::upper_bound(keys_.begin(), keys_.end(), t,
                                  [](float time, const Keyframe& k) { return time < k.time; });
    return hermite(*(after - 1), *after, t);
}

void Curve::addKey(Keyframe key) {
    if (!keys_.empty() && key.time <= keys_.back().time)
        throw std::invalid_argument("curve keys must be in increasing time");
    keys_.push_back(key);
}

}  // namespace zel
