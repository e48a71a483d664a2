// Reading and writing the saved record. One visitor per direction walks the records' members in
// declaration order; the JSON type stores floats as float, so a value is written in the shortest
// form that reads back to the same float (0.1, 3.0) and the text matches the record exactly.
#include "game/save/SaveLoadData.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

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

int ReadInt(const Json& j, const std::string& path) {
    double d;
    if (j.is_number_integer()) d = static_cast<double>(j.get<std::int64_t>());
    else if (j.is_number_unsigned()) d = static_cast<double>(j.get<std::uint64_t>());
    else if (j.is_number_float() && std::isfinite(j.get<float>()) && std::floor(j.get<float>()) == j.get<float>())
        d = j.get<float>();  // a whole number written with a decimal point
    else Fail(path, "an integer", j);
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        throw BadValue(path + ": integer out of range");
    return static_cast<int>(d);
}

float ReadFloat(const Json& j, const std::string& path) {
    if (j.is_number()) return j.get<float>();
    // The writer turns NaN and infinities into null; read them back as NaN instead of failing.
    if (j.is_null()) return std::numeric_limits<float>::quiet_NaN();
    Fail(path, "a number", j);
}

bool ReadBool(const Json& j, const std::string& path) {
    if (!j.is_boolean()) Fail(path, "true or false", j);
    return j.get<bool>();
}

ResType ReadResType(const Json& j, const std::string& path) {
    const int v = ReadInt(j, path);
    if (v < static_cast<int>(ResType::Null) || v > static_cast<int>(ResType::Coin))
        throw BadValue(path + ": no resource kind has the value " + std::to_string(v));
    return static_cast<ResType>(v);
}

template <class T>
T ReadItem(const Json& j, const std::string& path) {
    if constexpr (std::is_same_v<T, int>) return ReadInt(j, path);
    else if constexpr (std::is_same_v<T, float>) return ReadFloat(j, path);
    else if constexpr (std::is_same_v<T, bool>) return ReadBool(j, path);
    else return ReadResType(j, path);
}

template <class T>
std::vector<T> ReadArray(const Json& j, const std::string& path) {
    if (!j.is_array()) Fail(path, "an array", j);
    std::vector<T> out;
    out.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) out.push_back(ReadItem<T>(j[i], path + "[" + std::to_string(i) + "]"));
    return out;
}

class Writer {
public:
    explicit Writer(Json& out) : out_(out) {}
    template <class T>
    void operator()(const char* key, StoredValue<T>& box) {
        Json v;
        v["Value"] = Item(box.Value());
        out_[key] = std::move(v);
    }
    template <class T>
    void operator()(const char* key, std::vector<T>& items) {
        Json arr = Json::array();
        for (size_t i = 0; i < items.size(); ++i) arr.push_back(Item(static_cast<T>(items[i])));
        out_[key] = std::move(arr);
    }
    template <class R>
    void operator()(const char* key, R& record) {
        Json sub = Json::object();
        Writer w(sub);
        record.Visit(w);
        out_[key] = std::move(sub);
    }

private:
    static Json Item(int v) { return Json(static_cast<std::int64_t>(v)); }
    static Json Item(float v) { return Json(v); }
    static Json Item(bool v) { return Json(v); }
    static Json Item(ResType v) { return Json(static_cast<std::int64_t>(v)); }
    static Json Item(const std::vector<int>& v) {
        Json arr = Json::array();
        for (int x : v) arr.push_back(Item(x));
        return arr;
    }
    Json& out_;
};

class Reader {
public:
    Reader(const Json& in, std::string path) : in_(in), path_(std::move(path)) {}
    template <class T>
    void operator()(const char* key, StoredValue<T>& box) {
        const Json* j = Member(key);
        if (!j) return;
        const std::string path = path_ + key;
        if (!j->is_object()) Fail(path, "an object", *j);
        auto it = j->find("Value");
        if (it == j->end()) return;
        if constexpr (std::is_same_v<T, std::vector<int>>) box.SetValue(ReadArray<int>(*it, path + ".Value"));
        else box.SetValue(ReadItem<T>(*it, path + ".Value"));
    }
    template <class T>
    void operator()(const char* key, std::vector<T>& items) {
        if (const Json* j = Member(key)) items = ReadArray<T>(*j, path_ + key);
    }
    template <class R>
    void operator()(const char* key, R& record) {
        const Json* j = Member(key);
        if (!j) return;
        if (!j->is_object()) Fail(path_ + key, "an object", *j);
        Reader r(*j, path_ + key + ".");
        record.Visit(r);
    }

private:
    const Json* Member(const char* key) const {
        auto it = in_.find(key);
        return it == in_.end() ? nullptr : &*it;
    }
    const Json& in_;
    std::string path_;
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
    Json out = Json::object();
    Writer w(out);
    Root root{const_cast<SaveLoadData&>(*this)};  // the writer only reads
    root.Visit(w);
    return out.dump();
}

std::unique_ptr<SaveLoadData> SaveLoadData::FromJson(const std::string& text, std::string* error) {
    auto data = std::make_unique<SaveLoadData>();
    stored_value_detail::ReadingScope reading;
    try {
        const Json in = Json::parse(text);
        if (!in.is_object()) Fail("the record", "an object", in);
        Reader r(in, "");
        Root root{*data};
        root.Visit(r);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
    return data;
}
