#pragma once

#include <QGroupBox>
#include <QString>

namespace toolkit::qt {

// The classic frame, drawn as the core places its border and caption. It is a
// group box to everything but its painting, so that screen readers get what
// a stock QGroupBox gives them: a group named by its caption, holding the
// controls made in it, which it labels and which are labelled by it.
class Frame final : public QGroupBox {
public:
    Frame(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace toolkit::qt
