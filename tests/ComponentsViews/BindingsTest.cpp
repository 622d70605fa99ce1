// Controls driven by real key and mouse events, offscreen.
#include "Components/Binding.h"
#include "Components/Views/KeyedWidgets.h"
#include "Components/Views/WidgetBindings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace larkvale {
namespace {

TEST(WidgetBindings, TypingWritesTheBindingAndOutsideChangesShowWithoutEcho) {
    State<std::string> text("draft");
    int writes = 0;
    auto count = text.changed().connect([&](const std::string&) { ++writes; });
    QLineEdit field;
    const auto binding = bindText(field, text.binding());
    EXPECT_EQ(field.text(), QStringLiteral("draft"));

    field.setCursorPosition(2);
    QTest::keyClicks(&field, QStringLiteral("ab"));
    EXPECT_EQ(text.value(), "drabaft");
    EXPECT_EQ(writes, 2);

    // The owner changing the value replaces the text; the same text again leaves the cursor.
    text.set("new");
    EXPECT_EQ(field.text(), QStringLiteral("new"));
    field.setCursorPosition(1);
    text.set("new");
    EXPECT_EQ(field.cursorPosition(), 1);

    // Text set from code is not a user edit.
    const int before = writes;
    field.setText(QStringLiteral("from code"));
    EXPECT_EQ(text.value(), "new");
    EXPECT_EQ(writes, before);
}

TEST(WidgetBindings, AMultiLineEditorWritesOnlyWhatTheUserTypes) {
    State<std::string> text;
    std::vector<std::string> written;
    auto watch =
        text.changed().connect([&](const std::string& value) { written.push_back(value); });
    QPlainTextEdit editor;
    const auto binding = bindText(editor, text.binding());
    QTest::keyClicks(editor.viewport(), QStringLiteral("hi"));
    EXPECT_EQ(text.value(), "hi");
    text.set("replaced");
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("replaced"));
    EXPECT_EQ(written, (std::vector<std::string>{"h", "hi", "replaced"}));
}

TEST(WidgetBindings, AClickWritesTheToggleAndTheOwnerHasTheLastWord) {
    bool stored = false;
    Emitter<const bool&> announced;
    bool locked = false;
    Binding<bool> isOn([&] { return stored; },
                       [&](const bool& value) {
                           if (!locked) {
                               stored = value;
                           }
                           announced.emit(stored);
                       },
                       &announced);
    QCheckBox box(QStringLiteral("Window titles"));
    box.resize(box.sizeHint());
    const auto binding = bindChecked(box, isOn);
    EXPECT_FALSE(box.isChecked());

    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, box.height() / 2));
    EXPECT_TRUE(stored);
    EXPECT_TRUE(box.isChecked());

    // A locked setting refuses the click, and the box shows what the owner kept.
    locked = true;
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, box.height() / 2));
    EXPECT_TRUE(stored);
    EXPECT_TRUE(box.isChecked());

    locked = false;
    stored = false;
    announced.emit(false);
    EXPECT_FALSE(box.isChecked());
}

TEST(KeyedWidgets, KeptRowsKeepTheirWidgetsAndTheirDrafts) {
    struct Value {
        std::string id;
        std::string label;
    };
    QWidget list;
    auto* layout = new QVBoxLayout(&list);
    layout->addWidget(new QLabel(QStringLiteral("header")));
    KeyedWidgets<std::string> rows(*layout, 1);
    int updates = 0;
    auto show = [&](const std::vector<Value>& values) {
        return rows.show(
            values, [](const Value& v) { return v.id; },
            [](const Value& v) {
                auto* field = new QLineEdit;
                field->setObjectName(QString::fromStdString(v.id));
                return field;
            },
            [&](QWidget&, const Value&) { ++updates; });
    };
    auto order = [&] {
        std::vector<std::string> ids;
        for (int i = 1; i < layout->count(); ++i) {
            ids.push_back(layout->itemAt(i)->widget()->objectName().toStdString());
        }
        return ids;
    };

    show({{"a", "A"}, {"b", "B"}, {"c", "C"}});
    QPointer<QWidget> a = rows.widget("a");
    auto* b = qobject_cast<QLineEdit*>(rows.widget("b"));
    ASSERT_NE(b, nullptr);
    QTest::keyClicks(b, QStringLiteral("half-typed"));

    const auto result = show({{"c", "C"}, {"b", "B2"}, {"d", "D"}});
    EXPECT_EQ(result, (Reconciliation{1, 2, 1}));
    EXPECT_EQ(rows.widget("b"), b);
    EXPECT_EQ(b->text(), QStringLiteral("half-typed"));
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(order(), (std::vector<std::string>{"c", "b", "d"}));
    EXPECT_EQ(layout->itemAt(0)->widget()->objectName(), QString());
    EXPECT_EQ(updates, 2);
}

} // namespace
} // namespace larkvale
