/*
 * Stacks the editor's pages and a ModifiedView and shows one at a time, switched by a checkable
 * button, Ctrl+M, or Escape in the list. showPages and showModified set both the stack and the
 * button's checked state, and the button's toggled signal calls them back. The button text shows
 * the row count from countChanged, kept in m_count so a language change can rewrite it.
 */
#include "presentation/ui/parameterviews.h"
#include "config/modifiedtexts.h"
#include "presentation/ui/modifiedview.h"

#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace krv {

ParameterViews::ParameterViews(ParameterModel &model, QWidget *pages, Language lang, QWidget *parent)
    : QWidget(parent), m_pages(pages), m_lang(lang)
{
    setObjectName(QStringLiteral("ParameterViews"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget;
    m_modified = new ModifiedView(model, lang);
    // The pages become a child of the stack here.
    m_stack->addWidget(pages);
    m_stack->addWidget(m_modified);
    layout->addWidget(m_stack);

    m_button = new QPushButton;
    m_button->setObjectName(QStringLiteral("ModifiedView_Button"));
    m_button->setCheckable(true);
    m_button->setToolTip(modifiedtext::ViewButtonTip.text(lang));
    // setChecked in showPages and showModified emits no toggled when the state is already set, so
    // this does not loop.
    connect(m_button, &QPushButton::toggled, this, [this](bool on) { on ? showModified() : showPages(); });
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_M), this);
    shortcut->setContext(Qt::WindowShortcut);
    // The visibility check keeps Ctrl+M from switching views while this widget is hidden.
    connect(shortcut, &QShortcut::activated, this, [this] {
        if (isVisible())
            m_button->toggle();
    });
    // Escape in the list goes back to the pages.
    auto *back = new QShortcut(QKeySequence(Qt::Key_Escape), m_modified);
    // Escape acts only while the focus is inside the Modified view.
    back->setContext(Qt::WidgetWithChildrenShortcut);
    connect(back, &QShortcut::activated, this, &ParameterViews::showPages);
    connect(m_modified, &ModifiedView::countChanged, this, &ParameterViews::updateButton);
    connect(m_modified, &ModifiedView::parameterChosen, this, [this](const QString &id) {
        // The pages are shown before the signal, so a receiver can move to the parameter on a
        // visible page.
        showPages();
        emit parameterChosen(id);
    });
    // Shows a count of 0 until the view's first countChanged.
    updateButton(0);
}

bool ParameterViews::modifiedShown() const
{
    return m_stack->currentWidget() == m_modified;
}

void ParameterViews::showPages()
{
    m_stack->setCurrentWidget(m_pages);
    m_button->setChecked(false);
}

void ParameterViews::showModified()
{
    m_stack->setCurrentWidget(m_modified);
    m_button->setChecked(true);
    // The focus goes to the list, so the keyboard works there at once.
    m_modified->table()->setFocus(Qt::OtherFocusReason);
}

void ParameterViews::setLanguage(Language lang)
{
    m_lang = lang;
    m_modified->setLanguage(lang);
    m_button->setToolTip(modifiedtext::ViewButtonTip.text(lang));
    // Rewrites the button text with the last count in the new language.
    updateButton(m_count);
}

void ParameterViews::updateButton(int count)
{
    m_count = count;
    m_button->setText(modifiedtext::ViewButton.text(m_lang).arg(count));
}

} // namespace krv
