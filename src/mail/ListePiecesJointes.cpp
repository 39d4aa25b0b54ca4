/*
 * Shows the file names that MailSaisi gives for one folder and passes drops and key releases on as
 * signals, handling neither itself. Rafraichir reads the folder anew, so it must be called after
 * its files change.
 */
#include "mail/ListePiecesJointes.h"

#include "mail/MailSaisi.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>

ListePiecesJointes::ListePiecesJointes(QWidget* parent) : QListWidget(parent) {
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DropOnly);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

void ListePiecesJointes::DefinirDossier(const QString& dossier) {
  m_dossier = dossier;
  Rafraichir();
}

void ListePiecesJointes::Rafraichir() {
  // The name is noted before clear() deletes the items, then looked up again, so a refresh keeps
  // the selection if the file is still there.
  const QString choisi = currentItem() ? currentItem()->text() : QString();
  clear();
  addItems(MailSaisi::Fichiers(m_dossier));
  const QList<QListWidgetItem*> retrouves = findItems(choisi, Qt::MatchExactly);
  if (!choisi.isEmpty() && !retrouves.isEmpty()) setCurrentItem(retrouves.first());
}

QStringList ListePiecesJointes::Noms() const {
  QStringList noms;
  for (int i = 0; i < count(); ++i) noms << item(i)->text();
  return noms;
}

QStringList ListePiecesJointes::mimeTypes() const { return {QStringLiteral("text/uri-list")}; }

void ListePiecesJointes::dragEnterEvent(QDragEnterEvent* evenement) {
  if (evenement->mimeData()->hasUrls()) evenement->acceptProposedAction();
  else evenement->ignore();
}

void ListePiecesJointes::dragMoveEvent(QDragMoveEvent* evenement) {
  if (evenement->mimeData()->hasUrls()) evenement->acceptProposedAction();
  else evenement->ignore();
}

void ListePiecesJointes::dropEvent(QDropEvent* evenement) {
  // The data belongs to the drop and is valid only while it lasts: a receiver must read it during
  // the signal and not keep the pointer.
  Q_EMIT FichiersDeposes(evenement->mimeData());
  evenement->acceptProposedAction();
}

void ListePiecesJointes::keyReleaseEvent(QKeyEvent* evenement) {
  QListWidget::keyReleaseEvent(evenement);
  Q_EMIT ToucheRelachee(evenement->key());
}
