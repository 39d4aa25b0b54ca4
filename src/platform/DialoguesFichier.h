#pragma once
// The program's file dialogs. Qt's own dialog writes the kind and the date
// of each entry in the system's language ("Folder", "Dec" under the C
// locale) whatever the default locale; these dialogs list them in French,
// day first, and show their date column's header whole.

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace DialoguesFichier {

// French list, French captions and a date column wide enough for its
// header. A dialog drawn by the desktop itself keeps the desktop's own.
void Franciser(QFileDialog& dialogue);

// One existing file; empty when the user cancels.
QString OuvrirFichier(QWidget* parent, const QString& titre, const QString& depart = QString(),
                      const QString& filtre = QString());
// Several existing files; empty when the user cancels.
QStringList OuvrirFichiers(QWidget* parent, const QString& titre, const QString& depart = QString(),
                           const QString& filtre = QString());
// An existing folder; empty when the user cancels.
QString ChoisirDossier(QWidget* parent, const QString& titre, const QString& depart = QString());

}  // namespace DialoguesFichier
