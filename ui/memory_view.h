// The stored bytes as they lie in memory, beside the grids: address
// offsets +0 … +n−1 left to right, each byte's hex and bits in the fields'
// colours, and under them which byte holds the sign and the byte order.
#pragma once

#include <QFrame>
#include <cstdint>
#include <span>

class QLabel;

namespace bitlayout::ui {

class MemoryView final : public QFrame {
    Q_OBJECT

public:
    explicit MemoryView(QWidget* parent);

    // The bytes of `type` (0..8), memory order; the owner sets the height.
    void showBytes(int type, std::span<const uint8_t> bytes);

    QLabel* bytesLabel() const { return bytes_; }
    QLabel* orderLabel() const { return order_; }

    // As high as its wrapped rows need at `width`.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void fitHeight();

    QLabel* bytes_;
    QLabel* order_;
};

}  // namespace bitlayout::ui
