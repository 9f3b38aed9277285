#pragma once
// The editor's views of its parameters: the pages (the tab control) or the "Modified" list, one
// at a time, and the button beside the search box that switches between them (Ctrl+M; Escape in
// the list goes back to the pages).
#include "domain/language.h"

#include <QWidget>

class QPushButton;
class QStackedWidget;

namespace krv {

class ModifiedView;
class ParameterModel;

class ParameterViews : public QWidget
{
    Q_OBJECT
public:
    // `pages`: the editor's tab control, which this widget then holds.
    ParameterViews(ParameterModel &model, QWidget *pages, Language lang, QWidget *parent = nullptr);

    // The switch, for the editor's search row.
    QPushButton *modifiedButton() const { return m_button; }
    ModifiedView *modifiedView() const { return m_modified; }
    bool modifiedShown() const;
    void showPages();
    void showModified();
    void setLanguage(Language lang);

signals:
    // Double-click or Enter on a row of the "Modified" view: the pages are shown again first.
    void parameterChosen(const QString &id);

private:
    void updateButton(int count);

    QStackedWidget *m_stack;
    QWidget *m_pages;
    ModifiedView *m_modified;
    QPushButton *m_button;
    Language m_lang;
    int m_count = 0;
};

} // namespace krv
