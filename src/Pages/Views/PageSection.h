#pragma once

#include "Components/ViewEnvironment.h"

#include <QString>
#include <QWidget>

namespace larkvale {

class SectionTitle;

/// A titled block of a page: the section title, then the content under it, both at the
/// leading edge.
class PageSection : public QWidget {
    Q_OBJECT

public:
    static constexpr int spacing = 10;

    /// Takes `content` as its child.
    PageSection(const ViewEnvironment& environment, const QString& title, QWidget* content,
                QWidget* parent = nullptr);

    SectionTitle& title() const { return *title_; }
    QWidget& content() const { return *content_; }

private:
    SectionTitle* title_;
    QWidget* content_;
};

} // namespace larkvale
