#pragma once

#include <QString>
#include <QWidget>

namespace toolkit::qt {

// The classic frame, drawn as the core places its border and caption. Its
// controls are placed by the description, so it needs none of QGroupBox's
// layout work, which would load fonts before the window is first shown.
// Screen readers see it as a group named by its caption, holding the
// controls made in it.
class Frame final : public QWidget {
public:
    Frame(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

}  // namespace toolkit::qt
