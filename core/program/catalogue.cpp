#include "core/program/catalogue.h"

#include "core/formats/codec.h"
#include "core/program/state.h"

namespace bitlayout {

namespace {

// Every row sits at its own index, and each floating type shows and writes
// exactly the bytes of its stored form.
constexpr bool rowsInOrder() {
    for (int i = 0; i < kTypeCount; ++i)
        if (toInt(kCatalogue[static_cast<size_t>(i)].index) != i) return false;
    return true;
}
static_assert(rowsInOrder());

constexpr bool sizesMatch() {
    for (int i = 0; i < kTypeCount; ++i) {
        const TypeRow& r = kCatalogue[static_cast<size_t>(i)];
        if (TypeSizes[static_cast<size_t>(i)] != r.shown) return false;
        if (r.shown > r.written || r.written > ValueBuffer::kSize) return false;
    }
    return true;
}
static_assert(sizesMatch());

constexpr bool floatingSizesMatch() {
    // The stored form, not the layout's address, says whether there is one:
    // a sanitizer's build cannot compare a global's address with null here.
    for (const TypeRow& r : kCatalogue) {
        const bool floating = r.form != StoredForm::Integer;
        if (floating != (r.kind == TypeKind::Floating)) return false;
        if (!floating) continue;
        const FloatLayout& f = *floatLayout(r.form);
        if (r.shown != f.bytes || r.written != f.bytes) return false;
    }
    return true;
}
static_assert(floatingSizesMatch());
// Integers are written as 1, 2 or 4 bytes of a 32-bit value.
static_assert(typeRow(TypeIndex::Byte).written == 1 && typeRow(TypeIndex::ShortInt).written == 1);
static_assert(typeRow(TypeIndex::Word).written == 2);
static_assert(typeRow(TypeIndex::Integer).written == 4 && typeRow(TypeIndex::LongInt).written == 4);
// A type's sign-bit caption stands over its top byte's sign bit, and each
// significand piece runs left to right within the type's grids.
constexpr bool captionsInPlace() {
    for (const TypeRow& r : kCatalogue)
        for (int label = 1; label <= kCaptionLabelCount; ++label) {
            if ((r.labels & detail::label(label)) == 0) continue;
            const CaptionPlace& p = captionPlace(label);
            if (p.role == CaptionRole::SignBit && (p.first.grid != r.shown || p.first.column != 0)) return false;
            if (p.role == CaptionRole::Significand &&
                (p.first.grid > r.shown || p.first.grid < p.last.grid ||
                 (p.first.grid == p.last.grid && p.first.column > p.last.column)))
                return false;
        }
    return true;
}
static_assert(captionsInPlace());

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::optional<int> findType(std::string_view name) {
    for (const TypeRow& row : kCatalogue) {
        const std::string_view candidate = row.name;
        if (candidate.size() != name.size()) continue;
        bool same = true;
        for (size_t j = 0; j < name.size() && same; ++j) same = asciiLower(candidate[j]) == asciiLower(name[j]);
        if (same) return toInt(row.index);
    }
    return std::nullopt;
}

}  // namespace bitlayout
