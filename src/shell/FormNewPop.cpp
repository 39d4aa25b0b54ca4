#include "shell/FormNewPop.h"

#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/OutilsFenetres.h"
#include "platform/Twips.h"
#include "shell/Attente.h"
#include "shell/OutilsControles.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {

const QString kNom = QStringLiteral("FormNewPop");
const QColor kFond(128, 128, 128);

QLabel* Libelle(QWidget* parent, const QString& nom, const QColor& couleur, const QFont& police, const QRect& twips) {
  QLabel* libelle = Controles::NouveauLibelle(parent, nom, couleur, Qt::AlignLeft | Qt::AlignTop, police);
  libelle->setGeometry(Twips::Rectangle(twips.x(), twips.y(), twips.width(), twips.height()));
  return libelle;
}

}  // namespace

std::optional<EvenementPop> LireEvenementPop(const QString& num) {
  auto base = OuvrirBase();
  if (!base) return std::nullopt;
  Enregistrements ligne = base->OuvrirEnregistrements(
      QStringLiteral("SELECT e.Detail, e.DateEvenement, s.RaisonSociale, s.Num AS NumSoc FROM Evenements e "
                     "LEFT JOIN Societes s ON s.Num = e.NumSoc WHERE e.Num = ?"),
      {num.toLongLong()});
  if (ligne.Erreur().EstErreur() || ligne.EstFin()) return std::nullopt;
  return EvenementPop{ligne.Texte(QStringLiteral("Detail")), ligne.Texte(QStringLiteral("DateEvenement")),
                      ligne.Texte(QStringLiteral("RaisonSociale")), ligne.Texte(QStringLiteral("NumSoc"))};
}

std::optional<MessagePop> LireMessagePop(const QString& num) {
  auto base = OuvrirBase();
  if (!base) return std::nullopt;
  Enregistrements ligne = base->OuvrirEnregistrements(
      QStringLiteral("SELECT nomExpediteur, Contenu, NumSoc FROM Messages WHERE Num = ?"), {num.toLongLong()});
  if (ligne.Erreur().EstErreur() || ligne.EstFin()) return std::nullopt;
  return MessagePop{ligne.Texte(QStringLiteral("nomExpediteur")), ligne.Texte(QStringLiteral("Contenu")),
                    ligne.Texte(QStringLiteral("NumSoc"))};
}

FormNewPop::FormNewPop(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_label2(Libelle(this, QStringLiteral("Label2"), QColor(235, 235, 235),
                       [] {
                         QFont police = Controles::Police(QStringLiteral("Arial"), 12);
                         police.setBold(true);
                         return police;
                       }(),
                       QRect(240, 45, 5100, 315))),
      m_message(Libelle(this, QStringLiteral("Message"), Qt::white, Controles::Police(QStringLiteral("Arial"), 9.75),
                        QRect(270, 390, 5070, 1095))),
      m_valider(Libelle(this, QStringLiteral("Valider"), QColor(224, 224, 224),
                        Controles::Police(QStringLiteral("Arial"), 9.75), QRect(3390, 1290, 1950, 255))) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowTitle(QStringLiteral("Brennix"));
  setAutoFillBackground(true);
  Controles::Colorer(this, QPalette::Window, kFond);
  setFixedSize(Twips::VersPixels(5430), Twips::VersPixels(1575));
  m_message->setWordWrap(true);
  m_label2->setTextFormat(Qt::PlainText);
  m_message->setTextFormat(Qt::PlainText);
  m_valider->setAlignment(Qt::AlignRight | Qt::AlignTop);
  m_valider->hide();
  m_timer1.setInterval(1000);
  connect(&m_timer1, &QTimer::timeout, this, &FormNewPop::Tic);
  m_fondu.setInterval(25);
  connect(&m_fondu, &QTimer::timeout, this, [this] {
    m_alpha = qMin(255, m_alpha + 15);
    Fenetres::RendreTransparent(this, static_cast<quint8>(m_alpha));
    if (m_alpha >= 255) m_fondu.stop();
  });
}

void FormNewPop::Charger() {
  if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
    const QRect zone = ecran->geometry();
    move(zone.right() + 1 - width(), zone.top() + Twips::VersPixels(500));
  }
  if (Attente::ALaConsole()) {
    m_alpha = 0;
    Fenetres::RendreTransparent(this, 1);
    m_fondu.start();
  }
  show();
  m_timer1.start();
}

void FormNewPop::Tic() {
  if (++m_secondes <= kSecondesAffichage) return;
  m_timer1.stop();
  // Not from inside its own timer's call: the registry destroys the window.
  QTimer::singleShot(0, [] { Fenetres::Decharger(kNom); });
}

void FormNewPop::Montrer() {
  m_secondes = 0;
  show();
  raise();
}

bool FormNewPop::DefinirNumEvt(const QString& num) {
  m_numEvt = num;
  const std::optional<EvenementPop> evenement = LireEvenementPop(num);
  if (!evenement) return false;
  m_label2->setText(evenement->raisonSociale);
  m_message->setText(evenement->detail);
  m_jourJ = evenement->dateEvenement;
  m_numSoc = evenement->numSoc.isEmpty() ? QStringLiteral("-1") : evenement->numSoc;
  m_valider->setText(QStringLiteral("Tâche réalisée"));
  m_valider->show();
  Montrer();
  return true;
}

bool FormNewPop::DefinirNumMess(const QString& num) {
  m_numMess = num;
  const std::optional<MessagePop> message = LireMessagePop(num);
  if (!message) return false;
  m_label2->setText(message->nomExpediteur + QStringLiteral(" vous écrit :"));
  m_message->setText(message->contenu);
  m_numSoc = message->numSoc.isEmpty() ? QStringLiteral("-1") : message->numSoc;
  m_valider->hide();
  Montrer();
  return true;
}
