#include "mail/FormTchat.h"

#include "core/FilPartage.h"
#include "core/Fichiers.h"
#include "core/Principale.h"
#include "platform/Twips.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

FormTchat::FormTchat(QWidget* parent) : QWidget(parent), m_historique(new QPlainTextEdit(this)) {
  setWindowTitle(QStringLiteral("Dialogue en direct"));
  m_historique->setObjectName(QStringLiteral("Historique"));
  m_historique->setReadOnly(true);
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(new QLabel(QStringLiteral("Messages du fil partagé"), this));
  disposition->addWidget(m_historique);
  resize(Twips::VersPixels(6000), Twips::VersPixels(4500));
  m_poll.setInterval(2000);
  connect(&m_poll, &QTimer::timeout, this, &FormTchat::Rafraichir);
  m_poll.start();
}

void FormTchat::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  Rafraichir();
}

void FormTchat::Rafraichir() {
  const QString date = FilPartage::DateDuFil();
  if (date == m_dateFil) return;
  m_dateFil = date;
  const QString utilisateur = Principale::Utilisateur();
  QStringList visibles;
  for (const QString& entree : FilPartage::Entrees(Fichiers::LireFichier(FilPartage::Chemin()))) {
    if (!entree.trimmed().isEmpty() && FilPartage::EstVisiblePour(entree, utilisateur)) visibles << entree;
  }
  m_historique->setPlainText(visibles.join(u'\n'));
  m_historique->moveCursor(QTextCursor::End);
}
