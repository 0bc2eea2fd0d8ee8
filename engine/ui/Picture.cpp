/*
 * Builds shared immutable pictures and reads them from data, where a string gives a still picture
 * of unknown size and null gives none.
 */
#include "ui/Picture.h"

namespace shadeon {

PicturePtr makePicture(std::string name, int width, int height, int frame) {
    return std::make_shared<const Picture>(Picture{std::move(name), width, height, frame});
}

void Codec<std::shared_ptr<const Picture>>::read(std::shared_ptr<const Picture>& v, const DataNode& n, ReadContext&) {
    if (n.isNull()) {
        v.reset();
        return;
    }
    if (!n.isString()) throwExpected("a picture name or null", n);
    v = makePicture(n.asString());
}

}  // namespace shadeon
