#pragma once
#include <memory>
#include <string>

#include "core/FieldCodec.h"

namespace shadeon {

// An image the UI shows, by name. Pictures are immutable and shared between elements as
// std::shared_ptr<const Picture>; a renderer looks the name up in its own texture store.
struct Picture {
    std::string name;
    int width = 0, height = 0;  // [Unit: px] 0 when unknown
    int frame = -1;             // index within a video clip, -1 for a still picture
};

using PicturePtr = std::shared_ptr<const Picture>;

PicturePtr makePicture(std::string name, int width = 0, int height = 0, int frame = -1);

// In data a picture is its name ("logo") or null for none.
template <>
struct Codec<std::shared_ptr<const Picture>> : PlainCodec {
    static const char* name() { return "picture"; }
    static void read(std::shared_ptr<const Picture>& v, const DataNode& n, ReadContext&);
    static void write(const std::shared_ptr<const Picture>& v, ValueWriter& w) {
        if (v) w.string(v->name);
        else w.null();
    }
};

}  // namespace shadeon
