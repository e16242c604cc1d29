/*
 * Builds the dialog that backup and restore share from the texts a derived form passes in, and
 * drives its three buttons. The browse button asks the stored chooser for a file and lets the
 * derived form shape the name. The OK button takes the base's connection, shows the progress bar
 * and hands the connection and file name to the derived run, which reports percentages through
 * showProgress. The open set's name is filled from the working state in InitForm, not in the
 * constructor.
 */
#include "BackupRestoreBase.h"

#include "db/WorkingState.h"
#include "framework/forms/ButtonRow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxc {

TfrmBackupRestoreBase::TfrmBackupRestoreBase(const Texts& texts, FileChooser chooser, QWidget* parent)
    : TfrmDialogBase(parent), m_chooser(std::move(chooser)) {
    setWindowTitle(texts.caption);
    setModuleCode(texts.moduleCode);
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    auto* fileRow = new QHBoxLayout;
    edtFileName = new QLineEdit(this);
    edtFileName->setObjectName(QStringLiteral("edtFileName"));
    edtFileName->setMinimumWidth(300);
    btnBrowse = new QToolButton(this);
    btnBrowse->setText(QStringLiteral("..."));
    fileRow->addWidget(edtFileName, 1);
    fileRow->addWidget(btnBrowse);
    fields->addRow(texts.fileLabel, fileRow);
    edtAccountName = new QLineEdit(this);
    edtAccountName->setObjectName(QStringLiteral("edtAccountName"));
    edtAccountName->setReadOnly(true);
    fields->addRow(texts.setLabel, edtAccountName);
    layout->addLayout(fields);
    // Each note becomes its own label line under the fields, in the order given; an empty list
    // adds none.
    for (const QString& note : texts.notes)
        layout->addWidget(new QLabel(note, this));
    progressBar = new QProgressBar(this);
    progressBar->setRange(0, 100);
    progressBar->setVisible(false);
    layout->addWidget(progressBar);

    spbOK = new QToolButton(this);
    spbOK->setText(texts.okText);
    spbCancel = new QToolButton(this);
    spbCancel->setText(QStringLiteral("退出"));
    for (QToolButton* b : {spbOK, spbCancel}) {
        b->setAutoRaise(true);
        b->setMinimumWidth(72);
    }
    layout->addLayout(buttonRow({spbOK, spbCancel}));

    connect(btnBrowse, &QToolButton::clicked, this, &TfrmBackupRestoreBase::btnBrowseClick);
    connect(spbOK, &QToolButton::clicked, this, &TfrmBackupRestoreBase::spbOKClick);
    connect(spbCancel, &QToolButton::clicked, this, &TfrmBackupRestoreBase::spbCancelClick);
}

void TfrmBackupRestoreBase::InitForm() {
    TfrmDialogBase::InitForm();
    edtAccountName->setText(workingState().accSetName);
}

void TfrmBackupRestoreBase::btnBrowseClick() {
    // Without a chooser the button does nothing; an empty choice, meaning the dialog was
    // cancelled, leaves the current name untouched.
    if (!m_chooser) return;
    const QString chosen = m_chooser(this);
    if (!chosen.isEmpty()) edtFileName->setText(fileNameFromChoice(chosen));
}

void TfrmBackupRestoreBase::showProgress(int percent) {
    progressBar->setValue(percent);
    // run is called synchronously from the click handler, so without an immediate repaint the bar
    // would not change on screen until run returns.
    progressBar->repaint();
}

void TfrmBackupRestoreBase::spbOKClick() {
    Connection* conn = connection();
    if (!conn) return;
    // Reset to zero before run so that the value afterwards tells whether run ever reported
    // progress.
    progressBar->setValue(0);
    progressBar->setVisible(true);
    const bool done = run(*conn, edtFileName->text());
    progressBar->setVisible(false);
    // The file checks refuse before anything runs: the name is to be corrected.
    if (!done && progressBar->value() == 0) edtFileName->setFocus();
}

void TfrmBackupRestoreBase::spbCancelClick() {
    close();
}

} // namespace jxc
