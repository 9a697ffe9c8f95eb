#pragma once
// A message line of the wizard. The texts keep a lone carriage return as
// their line break; a plain QLabel would draw it as a blank, so this label
// paints CR as a new line while text() stays the text as it was set.
//
// A line that holds a path breaks anywhere, not at blanks, and when it is
// too long for the label it is shortened in the middle, so that its start
// and its last folder name both stay in view.

#include <QLabel>
#include <QStringList>

namespace setup {

class MessageLabel : public QLabel {
    Q_OBJECT
public:
    explicit MessageLabel(QWidget* parent = nullptr);

    void SetHoldsPath(bool holdsPath);
    // The lines a path is painted in; otherwise the text's own lines, which
    // the label wraps at blanks.
    QStringList ShownLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList PathLines() const;

    bool holdsPath_ = false;
};

} // namespace setup
