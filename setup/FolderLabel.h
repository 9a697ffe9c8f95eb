#pragma once
// The install folder on the Directory page. Its text is the folder as the
// installation reads it; what it shows is shortened in the middle to the
// width it may take, and the whole path is in its tooltip.

#include <QLabel>

namespace setup {

class FolderLabel : public QLabel {
    Q_OBJECT
public:
    explicit FolderLabel(QWidget* parent = nullptr);

    // Sets the folder and sizes the label to its text, at most maxWidth wide.
    void SetFolder(const QString& folder, int maxWidth);
    // The text as it is painted.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace setup
