#include "agenda/FormListeActions.h"

#include "agenda/FormAction.h"
#include "core/AppelsProvisoires.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/OutilsFenetres.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "events/ConventionsEvenements.h"
#include "platform/Twips.h"

#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QVBoxLayout>

namespace {

const char* const kNomsColonnes[] = {"Lu", "Ma", "Me", "Je", "Ve", "Sa", "Di"};

QString Login() { return Principale::Utilisateur(); }

}  // namespace

FormListeActions::FormListeActions(QWidget* parent)
    : QWidget(parent),
      m_dateEnCours(Fenetres::NouvelleBoite(this, QStringLiteral("DateEnCours"))),
      m_dateLongue(new QLabel(this)),
      m_mois(new QLabel(this)),
      m_cadreTaches(new QFrame(this)),
      m_taches(new QListWidget(m_cadreTaches)) {
  setWindowTitle(QStringLiteral("Actions"));
  m_dateEnCours->hide();
  m_dateLongue->setObjectName(QStringLiteral("DateEnCoursLongue"));
  m_mois->setObjectName(QStringLiteral("MoisCal1"));
  m_mois->setAlignment(Qt::AlignCenter);
  QFont titre = m_mois->font();
  titre.setBold(true);
  m_mois->setFont(titre);
  auto* grille = new QGridLayout;
  for (int c = 0; c < 7; ++c) {
    auto* entete = new QLabel(QString::fromLatin1(kNomsColonnes[c]), this);
    entete->setAlignment(Qt::AlignCenter);
    grille->addWidget(entete, 0, c);
  }
  for (int n = 0; n < 42; ++n) {
    auto* jour = new QLabel(this);
    jour->setObjectName(QStringLiteral("Jour%1").arg(n));
    jour->setAlignment(Qt::AlignCenter);
    jour->setAutoFillBackground(true);
    m_jours42 << jour;
    grille->addWidget(jour, 1 + n / 7, n % 7);
  }
  m_cadreTaches->setObjectName(QStringLiteral("CadreListeTaches"));
  m_cadreTaches->setFrameShape(QFrame::StyledPanel);
  m_taches->setObjectName(QStringLiteral("ListeTaches2030"));
  auto* cadre = new QVBoxLayout(m_cadreTaches);
  cadre->addWidget(new QLabel(QStringLiteral("Tâches à réaliser sans date précise"), m_cadreTaches));
  cadre->addWidget(m_taches);
  m_cadreTaches->hide();
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(m_mois);
  disposition->addLayout(grille);
  disposition->addWidget(m_dateLongue);
  disposition->addStretch(1);
  connect(m_dateEnCours, &QLineEdit::textChanged, this, [this] {
    m_dateLongue->setText(QLocale(QLocale::French).toString(DateEnCours(), QStringLiteral("dddd dd MMMM yyyy")));
  });
  resize(Twips::VersPixels(4800), Twips::VersPixels(9000));
  DefinirDateEnCours(Horloge::Aujourdhui());
  CalculJoursGras(false);
  AfficherMois();
  ActualiserTaches2030();
}

QDate FormListeActions::DateEnCours() const { return QDate::fromString(m_dateEnCours->text(), QStringLiteral("dd/MM/yyyy")); }

void FormListeActions::DefinirDateEnCours(const QDate& jour) { m_dateEnCours->setText(Evenements::TexteJour(jour)); }

// The day list of actions comes with the rest of the agenda.
void FormListeActions::ActualiserListe() { AppelsProvisoires::Noter(QStringLiteral("FormListeActions.ActualiserListe")); }

void FormListeActions::ActualiserTout() {
  CalculJoursGras(true);
  AfficherMois();
  ActualiserListe();
}

void FormListeActions::CalculJoursGras(bool forcer) {
  const QDate jour = DateEnCours();
  m_fichierCacheCal = Agenda::FichierCacheCal(Login(), jour);
  m_jours = Agenda::CalculJoursGras(Login(), jour, forcer, Principale::Coche(QStringLiteral("ModeRapide")) == 1,
                                    Principale::Recurrents);
}

void FormListeActions::ActualiserJour(const QDate& jour) {
  if (jour >= Evenements::kJourSansDate) {
    ActualiserTaches2030();
    return;
  }
  const QDate affiche = DateEnCours();
  if (jour.year() != affiche.year() || jour.month() != affiche.month()) {
    QFile::remove(Agenda::FichierCacheCal(Login(), jour));
    return;
  }
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  if (Agenda::JourAUnePlanifiee(*base, Login(), jour))
    m_jours.gras += QStringLiteral(" %1 ").arg(jour.day(), 2, 10, QChar(u'0'));
  else
    m_jours.gras = Agenda::RetirerJour(m_jours.gras, jour.day());
  if (m_fichierCacheCal.isEmpty()) m_fichierCacheCal = Agenda::FichierCacheCal(Login(), affiche);
  Agenda::EcrireCacheCal(m_fichierCacheCal, m_jours);
  AfficherMois();
  if (jour == affiche) ActualiserListe();
}

void FormListeActions::AfficherMois() {
  const QDate jour = DateEnCours();
  m_mois->setText(TraitementChaines::NomPropre(QLocale(QLocale::French).toString(jour, QStringLiteral("MMMM yyyy"))));
  const QList<Agenda::Cellule> cellules = Agenda::Grille(jour, m_jours, &m_jourCourantGras);
  for (int n = 0; n < 42; ++n) {
    QLabel* cellule = m_jours42.at(n);
    cellule->setText(cellules.at(n).texte);
    QFont police = cellule->font();
    police.setBold(cellules.at(n).gras);
    cellule->setFont(police);
    QPalette palette = cellule->palette();
    palette.setColor(QPalette::WindowText, cellules.at(n).couleur);
    palette.setColor(QPalette::Window, cellules.at(n).fond);
    cellule->setPalette(palette);
  }
}

void FormListeActions::ActualiserTaches2030() {
  m_taches->clear();
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  for (const Agenda::TacheSansDate& tache : Agenda::TachesSansDate(*base, Login(), Horloge::Maintenant())) {
    auto* item = new QListWidgetItem(tache.texte, m_taches);
    item->setData(Qt::UserRole, tache.num);
  }
  m_cadreTaches->setVisible(m_taches->count() > 0);
  PlacerCadreTaches();
}

void FormListeActions::PlacerCadreTaches() {
  const int hauteur = Twips::VersPixels(Agenda::HauteurCadreTaches(m_taches->count()));
  m_cadreTaches->setGeometry(0, height() - hauteur - Twips::VersPixels(100), width(), hauteur);
}

void FormListeActions::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  PlacerCadreTaches();
}

FormNewCal::FormNewCal(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Calendrier"));
  Fenetres::NouvelleBoite(this, QStringLiteral("DateConsult"))->hide();
}

void FormNewCal::MajEvt(int numEvenement) { AppelsProvisoires::Noter(QStringLiteral("FormNewCal.MajEvt %1").arg(numEvenement)); }

void EnregistrerFenetresAgenda() {
  Fenetres::Enregistrer(QStringLiteral("FormListeActions"), [] { return new FormListeActions; });
  Fenetres::Enregistrer(QStringLiteral("FormAction"), [] { return new FormAction; });
  Fenetres::Enregistrer(QStringLiteral("FormNewCal"), [] { return new FormNewCal; });
}
