#pragma once

#include "framework/forms/DialogBase.h"

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;

namespace jxc {

// What backup and restore share: a file name with a browse button, the open set's name, notes, the
// two buttons and a progress bar. Derived forms give the texts, the browse dialog and the work.
class TfrmBackupRestoreBase : public TfrmDialogBase {
    Q_OBJECT
public:
    struct Texts {
        QString caption;
        QString moduleCode;
        QString fileLabel;
        QString setLabel;
        QStringList notes;
        QString okText;
    };

    // Asks for a file name in a file dialog; an empty result means cancelled. Tests replace it.
    using FileChooser = std::function<QString(QWidget* parent)>;
    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

    void InitForm() override;

    QLineEdit* edtFileName = nullptr;
    QToolButton* btnBrowse = nullptr;
    QLineEdit* edtAccountName = nullptr;
    QToolButton* spbOK = nullptr;
    QToolButton* spbCancel = nullptr;
    QProgressBar* progressBar = nullptr;

public Q_SLOTS:
    void btnBrowseClick();
    void spbOKClick();
    void spbCancelClick();

protected:
    TfrmBackupRestoreBase(const Texts& texts, FileChooser chooser, QWidget* parent);

    // The browse button's choice as the file name.
    virtual QString fileNameFromChoice(const QString& chosen) const { return chosen; }
    // Backs up or restores; the progress goes to the bar.
    virtual bool run(Connection& conn, const QString& fileName) = 0;
    void showProgress(int percent);

private:
    FileChooser m_chooser;
};

} // namespace jxc
