// An authored keyframed curve: keys of time, value and in and out tangents, cubic Hermite
// between neighbouring keys, held at the first and last value outside them. Used for wave
// number shaping, descent profiles, shake strength and as custom tween easings.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace zel {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at this key
    float outTangent = 0.0f;  // slope leaving this key
};

class Curve {
  public:
    Curve() = default;
    // Keys must be in strictly increasing time; throws std::invalid_argument otherwise.
    explicit Curve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1), flat outside.
    static Curve linear(float t0, float v0, float t1, float v1);

    // Reads [{"t": 0, "v": 0, "in": 0, "out": 1}, ...]; "in" and "out" may be left out (0).
    // Throws std::runtime_error naming where and the offending key and field.
    static Curve fromJson(const nlohmann::json& keys, const std::string& where);
    static Curve fromJson(const nlohmann::ordered_json& keys, const std::string& where);

    // No keys: 0. One key: its value. Otherwise the Hermite segment containing t, clamped to
    // the first and last value outside the keys.
    float evaluate(float t) const;

    // Appends a key after the last one; throws std::invalid_argument if it is not later.
    void addKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace zel
