#pragma once
// The animation control: plays one of the program's animations (150, 151) by
// number, from its first frame to its last, repeated without end, drawn
// centred on a transparent ground. Playing pauses while the control is
// hidden and goes on when it is shown again.
//
// A screen reader meets it as an animation described by what it shows.

#include <QList>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace platform {

class AnimationControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFrameInterval = 100; // milliseconds

    explicit AnimationControl(QWidget* parent = nullptr);

    // Loads animation `number`; throws std::runtime_error with the control's
    // error text when the program has no such animation (the control is then
    // left empty and stopped).
    void Open(int number);
    // From the first frame; does nothing before a successful Open.
    void Play();
    void Stop();

    bool IsPlaying() const { return playing_; }
    int ResourceNumber() const { return number_; }
    int FrameCount() const { return static_cast<int>(frames_.size()); }
    int CurrentFrame() const { return current_; }
    QPixmap CurrentPixmap() const;

    QSize sizeHint() const override;

signals:
    void frameChanged(int frame);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Advance();

    QList<QPixmap> frames_;
    QTimer timer_;
    int number_ = 0;
    int current_ = 0;
    bool playing_ = false;
};

} // namespace platform
