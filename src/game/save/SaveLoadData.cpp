// Reading and writing the saved record. One visitor per direction walks the records' members in
// declaration order. The reader parses with a JSON type that stores floats as float; the writer
// writes the text directly, each float in the shortest form that reads back to the same float
// (0.1, 3.0), so the text matches the record exactly.
#include "game/save/SaveLoadData.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/platform/JsonLimits.h"
#include "engine/platform/JsonText.h"
#include "game/save/RecordLimits.h"

namespace {
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

// A value of the text that does not fit the member it names.
struct BadValue : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string KindOf(const Json& j) { return j.type_name(); }

[[noreturn]] void Fail(const std::string& path, const std::string& expected, const Json& found) {
    throw BadValue(path + ": expected " + expected + ", found " + KindOf(found));
}

// The usable range of each whole-number member, by its path without the box's ".Value".
struct IntRange {
    int lo, hi;
};
IntRange RangeOf(const std::string& member) {
    using namespace record_limits;
    if (member == "Game.Level") return {kMinLevel, kMaxCount};
    if (member == "Game.TutorialStep") return {0, kMaxTutorialStep};
    if (member == "Game.Boss") return {kMinBoss, kMaxCount};
    if (member == "Game.WaveCounts") return {kMinStageWaves, kMaxStageWaves};
    return {0, kMaxCount};  // every other number is a count
}

// Notes the values moved into range while one text is read.
class Clamps {
public:
    explicit Clamps(SaveLoadData::ReadReport* report) : report_(report) {}
    void Note(const std::string& path, const Json& found, const std::string& now) {
        if (!report_) return;
        if (report_->clamped++ < SaveLoadData::ReadReport::kMaxExamples)
            report_->examples.push_back(path + " " + found.dump() + " -> " + now);
    }

private:
    SaveLoadData::ReadReport* report_;
};

// A whole number of the text, as a double (exact far beyond the ranges above); a number with a
// fraction or of another kind is a wrong type.
double ReadWhole(const Json& j, const std::string& path) {
    // (is_number_integer also holds for an unsigned number, which get<int64_t>() would wrap.)
    if (j.is_number_unsigned()) return static_cast<double>(j.get<std::uint64_t>());
    if (j.is_number_integer()) return static_cast<double>(j.get<std::int64_t>());
    if (j.is_number_float() && std::isfinite(j.get<float>()) && std::floor(j.get<float>()) == j.get<float>())
        return j.get<float>();  // a whole number written with a decimal point
    Fail(path, "an integer", j);
}

int ReadInt(const Json& j, const std::string& path, IntRange range, Clamps& clamps) {
    const double d = ReadWhole(j, path);
    if (d >= range.lo && d <= range.hi) return static_cast<int>(d);
    const int v = d < range.lo ? range.lo : range.hi;
    clamps.Note(path, j, std::to_string(v));
    return v;
}

float ReadFloat(const Json& j, const std::string& path, Clamps& clamps) {
    float v;
    if (j.is_number()) v = j.get<float>();
    // The writer turns NaN and infinities into null.
    else if (j.is_null()) v = std::numeric_limits<float>::quiet_NaN();
    else Fail(path, "a number", j);
    if (v >= 0.f && v <= record_limits::kMaxFill) return v;
    const float now = v > record_limits::kMaxFill ? record_limits::kMaxFill : 0.f;  // NaN and below 0: none spent
    clamps.Note(path, j, Json(now).dump());
    return now;
}

bool ReadBool(const Json& j, const std::string& path) {
    if (!j.is_boolean()) Fail(path, "true or false", j);
    return j.get<bool>();
}

// An installed potion's kind: a value that names no potion kind leaves the slot empty.
ResType ReadResType(const Json& j, const std::string& path, Clamps& clamps) {
    const double d = ReadWhole(j, path);
    if (d >= static_cast<int>(ResType::Null) && d <= static_cast<int>(ResType::Bron))
        return static_cast<ResType>(static_cast<int>(d));
    clamps.Note(path, j, "0");
    return ResType::Null;
}

template <class T>
T ReadItem(const Json& j, const std::string& path, IntRange range, Clamps& clamps) {
    if constexpr (std::is_same_v<T, int>) return ReadInt(j, path, range, clamps);
    else if constexpr (std::is_same_v<T, float>) return ReadFloat(j, path, clamps);
    else if constexpr (std::is_same_v<T, bool>) return ReadBool(j, path);
    else return ReadResType(j, path, clamps);
}

template <class T>
std::vector<T> ReadArray(const Json& j, const std::string& path, IntRange range, Clamps& clamps) {
    if (!j.is_array()) Fail(path, "an array", j);
    std::vector<T> out;
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i)
        out.push_back(ReadItem<T>(j[i], path + "[" + std::to_string(i) + "]", range, clamps));
    return out;
}

// Writes the compact text straight into a buffer, keys in declaration order, byte for byte what
// the JSON library writes for the same document (a test holds the two side by side).
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}
    template <class T>
    void operator()(const char* key, StoredValue<T>& box) {
        Key(key);
        out_ += "{\"Value\":";
        Item(box.Value());
        out_ += '}';
    }
    template <class T>
    void operator()(const char* key, std::vector<T>& items) {
        Key(key);
        out_ += '[';
        for (size_t i = 0; i < items.size(); ++i) {
            if (i) out_ += ',';
            Item(static_cast<T>(items[i]));
        }
        out_ += ']';
    }
    template <class R>
    void operator()(const char* key, R& record) {
        Key(key);
        Object(record);
    }
    template <class R>
    void Object(R& record) {
        out_ += '{';
        first_ = true;
        record.Visit(*this);
        out_ += '}';
        first_ = false;
    }

private:
    void Key(const char* key) {
        if (!first_) out_ += ',';
        first_ = false;
        engine::json_text::AppendString(out_, key);
        out_ += ':';
    }
    void Item(int v) { engine::json_text::AppendInt(out_, v); }
    void Item(float v) { engine::json_text::AppendFloat(out_, v); }
    void Item(bool v) { engine::json_text::AppendBool(out_, v); }
    void Item(ResType v) { engine::json_text::AppendInt(out_, static_cast<std::int64_t>(v)); }
    void Item(const std::vector<int>& v) {
        out_ += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out_ += ',';
            Item(v[i]);
        }
        out_ += ']';
    }
    std::string& out_;
    bool first_ = true;  // no member written yet in the object being written
};

class Reader {
public:
    Reader(const Json& in, std::string path, Clamps& clamps) : in_(in), path_(std::move(path)), clamps_(clamps) {}
    template <class T>
    void operator()(const char* key, StoredValue<T>& box) {
        const Json* j = Member(key);
        if (!j) return;
        const std::string path = path_ + key;
        // A box is an object holding "Value"; an object without it is not a box.
        if (!j->is_object()) Fail(path, "an object", *j);
        auto it = j->find("Value");
        if (it == j->end()) Fail(path, "an object with \"Value\"", *j);
        const IntRange range = RangeOf(path);
        if constexpr (std::is_same_v<T, std::vector<int>>)
            box.SetValue(ReadArray<int>(*it, path + ".Value", range, clamps_));
        else box.SetValue(ReadItem<T>(*it, path + ".Value", range, clamps_));
    }
    template <class T>
    void operator()(const char* key, std::vector<T>& items) {
        const std::string path = path_ + key;
        if (const Json* j = Member(key)) items = ReadArray<T>(*j, path, RangeOf(path), clamps_);
    }
    template <class R>
    void operator()(const char* key, R& record) {
        const Json* j = Member(key);
        if (!j) return;
        if (!j->is_object()) Fail(path_ + key, "an object", *j);
        Reader r(*j, path_ + key + ".", clamps_);
        record.Visit(r);
    }

private:
    const Json* Member(const char* key) const {
        auto it = in_.find(key);
        return it == in_.end() ? nullptr : &*it;
    }
    const Json& in_;
    std::string path_;
    Clamps& clamps_;
};

// The root record as a visitable object (its members are public fields, not a Visit method).
struct Root {
    SaveLoadData& d;
    template <class V>
    void Visit(V& v) {
        v("Game", d.Game);
        v("Settings", d.Settings);
        v("TutorialData", d.TutorialData);
    }
};
}  // namespace

std::string SaveLoadData::ToJson() const {
    std::string out;
    WriteJson(out);
    return out;
}

void SaveLoadData::WriteJson(std::string& out) const {
    out.clear();
    Writer w(out);
    Root root{const_cast<SaveLoadData&>(*this)};  // the writer only reads
    w.Object(root);
}

std::string SaveLoadData::ReadReport::Summary() const {
    std::string out;
    for (const std::string& e : examples) out += (out.empty() ? "" : ", ") + e;
    if (clamped > examples.size()) out += " and " + std::to_string(clamped - examples.size()) + " more";
    return out;
}

std::unique_ptr<SaveLoadData> SaveLoadData::FromJson(const std::string& text, std::string* error,
                                                     ReadReport* report) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    if (text.size() > kMaxTextBytes)
        return fail("the text is " + std::to_string(text.size()) + " bytes, more than a record can be (" +
                    std::to_string(kMaxTextBytes) + ")");
    if (engine::JsonNestingDepth(text, kMaxDepth) > kMaxDepth)
        return fail("the text nests deeper than a record can (more than " + std::to_string(kMaxDepth) + " levels)");
    auto data = std::make_unique<SaveLoadData>();
    ReadReport local;
    ReadReport& out = report ? *report : local;
    out = ReadReport{};
    Clamps clamps(&out);
    stored_value_detail::ReadingScope reading;
    try {
        const Json in = Json::parse(text);
        if (!in.is_object()) Fail("the record", "an object", in);
        Reader r(in, "", clamps);
        Root root{*data};
        root.Visit(r);
    } catch (const std::exception& e) {
        out = ReadReport{};
        return fail(e.what());
    }
    return data;
}
