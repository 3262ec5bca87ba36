// What a screen reader finds in the Qt window: every frame a group named by
// its caption, holding the controls the description puts in it and related
// to them as a stock QGroupBox is (a label for each, and each labelled by
// it), and the form holding its own controls and frames.
#include <ostream>
#include <string>
#include <vector>

#include <QAccessible>
#include <QWidget>

#include <gtest/gtest.h>

#include "support/both_forms.h"
#include "support/control_driver.h"
#include "toolkit/form_session.h"
#include "toolkit/frame_contents.h"
#include "toolkit/qt/form_window.h"
#include "toolkit/qt/text.h"

namespace {

using toolkit::ControlDescription;
using toolkit::ControlKind;
using toolkit::FormDescription;

class QtAccessibility : public ::testing::TestWithParam<testing_support::NamedForm> {
protected:
    QtAccessibility() { window_.show(); }

    const FormDescription& form() const { return GetParam().form(); }
    QAccessibleInterface* accessibleOf(QObject* object) const { return QAccessible::queryAccessibleInterface(object); }

    // The objects a screen reader finds inside the container, in order.
    std::vector<QObject*> accessibleChildren(QObject* container) const {
        std::vector<QObject*> children;
        QAccessibleInterface* group = accessibleOf(container);
        for (int i = 0; group && i < group->childCount(); ++i) {
            children.push_back(group->child(i)->object());
        }
        return children;
    }

    // The objects in the given relation to the object, in Qt's order.
    std::vector<QObject*> related(QObject* object, QAccessible::Relation relation) const {
        std::vector<QObject*> objects;
        for (const auto& [other, kind] : accessibleOf(object)->relations(relation)) {
            objects.push_back(other->object());
        }
        return objects;
    }

    std::vector<QObject*> widgetsIn(std::string_view container) const {
        std::vector<QObject*> widgets;
        for (const ControlDescription* control : toolkit::controlsIn(form(), container)) {
            widgets.push_back(window_.widget(control->name));
        }
        return widgets;
    }

    testing_support::NoHandlers handlers_;
    toolkit::FormSession session_{GetParam().form(), handlers_};
    toolkit::qt::FormWindow window_{session_, [] {}};
};

TEST_P(QtAccessibility, EveryFrameIsAGroupNamedByItsCaption) {
    for (const ControlDescription& control : form().controls) {
        if (control.kind != ControlKind::Frame) {
            continue;
        }
        SCOPED_TRACE(std::string(control.name));
        QAccessibleInterface* frame = accessibleOf(window_.widget(control.name));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->role(), QAccessible::Grouping);
        EXPECT_EQ(frame->text(QAccessible::Name), toolkit::qt::toQString(control.caption));
        EXPECT_FALSE(frame->state().focusable) << "a frame takes no focus";
    }
}

TEST_P(QtAccessibility, EveryGroupHoldsTheControlsPlacedInIt) {
    EXPECT_EQ(accessibleChildren(&window_), widgetsIn(form().name)) << "the form itself";
    for (const ControlDescription& control : form().controls) {
        SCOPED_TRACE(std::string(control.name));
        QObject* widget = window_.widget(control.name);
        EXPECT_EQ(accessibleChildren(widget), widgetsIn(control.name));
        QAccessibleInterface* parent = accessibleOf(widget)->parent();
        ASSERT_NE(parent, nullptr);
        const QObject* container =
            control.container == form().name ? static_cast<QObject*>(&window_) : window_.widget(control.container);
        EXPECT_EQ(parent->object(), container);
    }
}

// QAccessible::Label names the object's label (AT-SPI "labelled-by");
// QAccessible::Labelled the objects it labels ("label-for").
TEST_P(QtAccessibility, EveryFrameLabelsTheControlsInItAndNothingElse) {
    for (const ControlDescription& control : form().controls) {
        SCOPED_TRACE(std::string(control.name));
        QObject* widget = window_.widget(control.name);
        const std::vector<QObject*> label = control.container == form().name
                                                ? std::vector<QObject*>{}
                                                : std::vector<QObject*>{window_.widget(control.container)};
        EXPECT_EQ(related(widget, QAccessible::Label), label);
        EXPECT_EQ(related(widget, QAccessible::Labelled), widgetsIn(control.name));
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, QtAccessibility, ::testing::ValuesIn(testing_support::kBothForms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
