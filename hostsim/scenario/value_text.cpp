/*
 * Turns numbers, eases, key values and JSON into text for people, and keys into JSON. NumberText
 * is the base: EasesText uses it for both parts of an ease and JsonText for floating-point values
 * at any depth. Key values pass through KeyValueJson first, so KeyValueText and KeyJson show them
 * alike.
 */
#include "scenario/value_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace hostsim {

// As the script engine writes a number: the fewest digits that read back as the same value, in
// plain notation from 1e-6 to 1e21 and with an exponent outside it.
std::string NumberText(double value) {
  // NaN and the infinities must leave before the loop: their printed form has no exponent part, so
  // the search for 'e' below would yield a null pointer.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Negative zero compares equal to 0 as well and loses its sign here.
  if (value == 0) return "0";
  char text[40];
  // 17 significant digits are enough to read any double back exactly, so the loop ends with an
  // exact text; 0.1 already stops at one digit, "1e-01".
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision - 1, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  // text is "-d.ddde+xx": take its sign, digits and exponent apart.
  std::string mantissa(text, std::strchr(text, 'e'));
  const int exponent = std::atoi(std::strchr(text, 'e') + 1);
  const bool negative = mantissa[0] == '-';
  std::string digits;
  for (char c : mantissa) {
    if (c >= '0' && c <= '9') digits += c;
  }
  const int k = static_cast<int>(digits.size());
  // For 12.5 the text is "1.25e+01": digits "125", k 3, n 2, giving "12.5". 100 has k 1 and n 3
  // and gets two zeros; 0.00001 has n -4 and becomes "0." with four zeros and "1"; 1e21 has n 22
  // and stays "1e+21".
  const int n = exponent + 1;  // where the decimal point falls after the first n digits
  std::string out;
  if (k <= n && n <= 21) {
    out = digits + std::string(n - k, '0');
  } else if (0 < n && n <= 21) {
    out = digits.substr(0, n) + "." + digits.substr(n);
  } else if (-6 < n && n <= 0) {
    out = "0." + std::string(-n, '0') + digits;
  } else {
    out = digits.substr(0, 1) + (k > 1 ? "." + digits.substr(1) : "") + "e" +
          (n - 1 >= 0 ? "+" : "-") + std::to_string(std::abs(n - 1));
  }
  return negative ? "-" + out : out;
}

std::string EasesText(const std::vector<model::Ease>& eases) {
  std::string text = "[";
  for (size_t i = 0; i < eases.size(); ++i) {
    if (i > 0) text += ", ";
    text += NumberText(eases[i].speed) + " @ " + NumberText(eases[i].influence) + "%";
  }
  return text + "]";
}

Json KeyValueJson(const model::KeyValue& value) {
  if (const double* number = std::get_if<double>(&value)) return *number;
  if (const auto* numbers = std::get_if<std::vector<double>>(&value)) return Json(*numbers);
  // The last alternative: std::get throws if the value holds anything else.
  return std::get<Json>(value);
}

std::string KeyValueText(const model::KeyValue& value) {
  return JsonText(KeyValueJson(value));
}

std::string JsonText(const Json& value) {
  // Only floating-point values need this; integers go to dump below. A stored 3.0 reads "3", where
  // dump would write "3.0".
  if (value.is_number_float()) return NumberText(value.get<double>());
  if (value.is_array()) {
    std::string text = "[";
    for (size_t i = 0; i < value.size(); ++i) text += (i > 0 ? ", " : "") + JsonText(value[i]);
    return text + "]";
  }
  if (value.is_object()) {
    std::string text = "{";
    bool first = true;
    for (const auto& member : value.items()) {
      // dump puts the name in quotes and escapes what needs it.
      text += (first ? "" : ", ") + Json(member.key()).dump() + ": " + JsonText(member.value());
      first = false;
    }
    return text + "}";
  }
  return value.dump();
}

namespace {

Json EasesJson(const std::vector<model::Ease>& eases) {
  // Starts as an array so that a key without eases gives [] and not null.
  Json out = Json::array();
  for (const model::Ease& ease : eases) {
    out.push_back({{"speed", ease.speed}, {"influence", ease.influence}});
  }
  return out;
}

}  // namespace

Json KeyJson(const model::Key& key) {
  Json out = {{"time", key.time},
              {"value", KeyValueJson(key.value)},
              {"inType", model::InterpolationName(key.in_type)},
              {"outType", model::InterpolationName(key.out_type)},
              {"inEase", EasesJson(key.in_ease)},
              {"outEase", EasesJson(key.out_ease)},
              {"continuous", key.continuous},
              {"temporalAutoBezier", key.temporal_auto_bezier},
              {"selected", key.selected}};
  // Only a spatial property's keys have tangents.
  if (!key.in_spatial_tangent.empty() || !key.out_spatial_tangent.empty()) {
    out["inSpatialTangent"] = key.in_spatial_tangent;
    out["outSpatialTangent"] = key.out_spatial_tangent;
    out["spatialContinuous"] = key.spatial_continuous;
    out["spatialAutoBezier"] = key.spatial_auto_bezier;
    out["roving"] = key.roving;
  }
  return out;
}

}  // namespace hostsim
