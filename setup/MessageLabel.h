#pragma once
// A message line of the wizard. The texts keep a lone carriage return as
// their line break; a plain QLabel would draw it as a blank, so this label
// paints CR as a new line while text() stays the text as it was set.

#include <QLabel>

namespace setup {

class MessageLabel : public QLabel {
public:
    explicit MessageLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace setup
