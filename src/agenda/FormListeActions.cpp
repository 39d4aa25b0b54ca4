#include "agenda/FormListeActions.h"

#include "agenda/FormAction.h"
#include "agenda/NomsAgenda.h"
#include "core/AppelsProvisoires.h"
#include "core/BaseDonnees.h"
#include "core/Dates.h"
#include "core/ExportCSV.h"
#include "core/Fenetres.h"
#include "core/OutilsFenetres.h"
#include "core/Horloge.h"
#include "core/OutilsFenetres.h"
#include "core/Principale.h"
#include "core/Traduction.h"
#include "core/TraitementChaines.h"
#include "events/ConventionsEvenements.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <QToolButton>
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
      m_taches(new QListWidget(m_cadreTaches)),
      m_calendrier(new QWidget(this)),
      m_restantes(new QLabel(this)),
      m_label2(new QLabel(QStringLiteral("Pas d'action programmée ce jour"), this)),
      m_fermer(new QToolButton(this)),
      m_utilisateurAffiche(Principale::Utilisateur()),
      m_dateAffichee(Horloge::Aujourdhui()) {
  setWindowTitle(QStringLiteral("Actions"));
  m_dateEnCours->hide();
  m_dateLongue->setParent(m_calendrier);
  m_mois->setParent(m_calendrier);
  m_dateLongue->setObjectName(QStringLiteral("DateEnCoursLongue"));
  m_mois->setObjectName(QStringLiteral("MoisCal1"));
  m_mois->setAlignment(Qt::AlignCenter);
  QFont titre = m_mois->font();
  titre.setBold(true);
  m_mois->setFont(titre);
  auto* grille = new QGridLayout;
  for (int c = 0; c < 7; ++c) {
    auto* entete = new QLabel(QString::fromLatin1(kNomsColonnes[c]), m_calendrier);
    entete->setAlignment(Qt::AlignCenter);
    grille->addWidget(entete, 0, c);
  }
  for (int n = 0; n < 42; ++n) {
    auto* jour = new QLabel(m_calendrier);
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
  grille->setSpacing(0);
  grille->setContentsMargins(0, 0, 0, 0);
  auto* disposition = new QVBoxLayout(m_calendrier);
  disposition->setContentsMargins(4, 2, 4, 2);
  disposition->setSpacing(1);
  disposition->addWidget(m_mois);
  disposition->addLayout(grille);
  disposition->addWidget(m_dateLongue);
  for (int i = 0; i < Agenda::kNombreLignes; ++i) {
    auto* rangee = new QFrame(this);
    rangee->setObjectName(QStringLiteral("ActionC%1").arg(i));
    rangee->setFrameShape(QFrame::StyledPanel);
    auto* lignes = new QVBoxLayout(rangee);
    lignes->setContentsMargins(4, 2, 4, 2);
    for (const char* nom : {"TitreAction", "TexteAction"}) {
      auto* libelle = new QLabel(rangee);
      libelle->setObjectName(QString::fromLatin1(nom) + QString::number(i));
      libelle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      lignes->addWidget(libelle);
    }
    QFont gras = rangee->findChild<QLabel*>(QStringLiteral("TitreAction%1").arg(i))->font();
    gras.setBold(true);
    rangee->findChild<QLabel*>(QStringLiteral("TitreAction%1").arg(i))->setFont(gras);
    rangee->findChild<QLabel*>(QStringLiteral("TexteAction%1").arg(i))->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (const char* nom : {"NumSoc", "NumEvt"}) Fenetres::NouvelleBoite(rangee, QString::fromLatin1(nom) + QString::number(i))->hide();
    rangee->hide();
    m_rangees << rangee;
  }
  m_restantes->setObjectName(QStringLiteral("ActionsRestantes"));
  m_restantes->setCursor(Qt::PointingHandCursor);
  m_restantes->installEventFilter(this);
  m_restantes->hide();
  m_fermer->setObjectName(QStringLiteral("Fermer"));
  m_fermer->setText(QStringLiteral("×"));
  m_fermer->setToolTip(QStringLiteral("Fermer"));
  m_fermer->setAutoRaise(true);
  connect(m_fermer, &QToolButton::clicked, this, &FormListeActions::Fermer_Click);
  m_label2->setObjectName(QStringLiteral("Label2"));
  connect(m_dateEnCours, &QLineEdit::textChanged, this, [this] {
    m_dateLongue->setText(QLocale(QLocale::French).toString(DateEnCours(), QStringLiteral("dddd dd MMMM yyyy")));
  });
  resize(Twips::VersPixels(4800), Twips::VersPixels(9000));
  DefinirDateEnCours(Horloge::Aujourdhui());
  TraduireForm(this);
  AfficherMois();
  setCursor(Qt::WaitCursor);
  // The start-up splash tells what the panel is doing.
  Fenetres::Appeler(QStringLiteral("Accueil"), "DefinirInfo", Traduire(QStringLiteral("Initialisation du calendrier")));
  CalculJoursGras(false);
  AfficherMois();
  Fenetres::Appeler(QStringLiteral("Accueil"), "DefinirInfo", Traduire(QStringLiteral("Initialisation des actions du jour")));
  ActualiserListe();
  unsetCursor();
  Fenetres::Decharger(QStringLiteral("FormNewCal"));
}

bool FormListeActions::event(QEvent* evenement) {
  // Behind the statistics screen, the panel goes to the back.
  if (evenement->type() == QEvent::WindowActivate && Principale::EcranEnCours == u"5")
    if (QWidget* enveloppe = Fenetres::Enveloppe(QStringLiteral("FormListeActions"))) enveloppe->lower();
  return QWidget::event(evenement);
}

bool FormListeActions::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == m_restantes && evenement->type() == QEvent::MouseButtonRelease) ActionsRestantes_Click();
  return QWidget::eventFilter(objet, evenement);
}

void FormListeActions::ActionsRestantes_Click() {
  const QDate jour = DateEnCours();
  ExporterCSV(QStringLiteral("SELECT s.RaisonSociale, e.DateEvenement, e.DateCreationEvt, e.Detail, e.Utilisateur "
                             "FROM Societes s INNER JOIN Evenements e ON s.Num = e.NumSoc "
                             "WHERE e.DateEvenement >= ? AND e.DateEvenement < ? AND (e.Utilisateur = ? OR e.Utilisateur = ?) "
                             "AND e.DateEvenement > e.DateCreationEvt ORDER BY e.DateEvenement, e.Utilisateur"),
              {Dates::DateSQL(jour), Dates::DateSQL(jour.addDays(1)), m_utilisateurAffiche, Evenements::kTous});
}

void FormListeActions::Fermer_Click() {
  if (QWidget* prospect = Fenetres::Enveloppe(QStringLiteral("FormProspect")))
    if (const QWidget* cadre = prospect->parentWidget()) prospect->resize(cadre->width(), prospect->height());
  Fenetres::Decharger(QStringLiteral("FormNewCal"));
  Principale::DefinirEcranEnCours(QStringLiteral("1"));
  // The panel goes once this click is handled.
  QTimer::singleShot(0, [] { Fenetres::Decharger(QStringLiteral("FormListeActions")); });
}

QDate FormListeActions::DateEnCours() const { return QDate::fromString(m_dateEnCours->text(), QStringLiteral("dd/MM/yyyy")); }

void FormListeActions::DefinirDateEnCours(const QDate& jour) { m_dateEnCours->setText(Evenements::TexteJour(jour)); }

void FormListeActions::AfficherLigne(int index, const Agenda::Ligne& ligne) {
  QFrame* rangee = m_rangees.at(index);
  for (const auto& [nom, texte] : {std::pair{"TitreAction", ligne.titre}, std::pair{"TexteAction", ligne.texte}}) {
    QLabel* libelle = rangee->findChild<QLabel*>(QString::fromLatin1(nom) + QString::number(index));
    libelle->setText(texte.trimmed());
    QPalette palette = libelle->palette();
    palette.setColor(QPalette::WindowText, ligne.couleur);
    libelle->setPalette(palette);
  }
  rangee->findChild<QLineEdit*>(QStringLiteral("NumSoc%1").arg(index))->setText(ligne.numSoc);
  rangee->findChild<QLineEdit*>(QStringLiteral("NumEvt%1").arg(index))->setText(ligne.numEvt);
  rangee->setVisible(ligne.visible);
}

void FormListeActions::Glisser(int gauche, int nombre) {
  for (int i = 0; i < nombre && i < m_rangees.size(); ++i) m_rangees.at(i)->move(Twips::VersPixels(gauche), m_rangees.at(i)->y());
  m_restantes->move(Twips::VersPixels(gauche), m_restantes->y());
  QApplication::processEvents();
  QThread::msleep(10);
}

void FormListeActions::ActualiserListe() {
  const QDate jour = DateEnCours();
  for (int i = 0; i < Agenda::kNombreLignes; ++i)
    m_rangees.at(i)->setGeometry(0, Twips::VersPixels(Agenda::HautLigne(i)), width(), Twips::VersPixels(1000));
  // The slides are for the eye; an offscreen panel has none.
  const bool glisser = jour != m_dateAffichee && QGuiApplication::platformName() != u"offscreen";
  const bool plusTot = jour < m_dateAffichee;
  if (glisser)
    for (const int x : Agenda::GlissementSortie(plusTot)) Glisser(x, Agenda::kNombreLignes);
  const std::shared_ptr<Base> base = OuvrirBase();
  m_liste = base ? Agenda::ConstruireListe(*base, jour, m_utilisateurAffiche, Login(), Principale::Recurrents) : Agenda::ListeDuJour();
  for (int i = 0; i < 5; ++i) m_rangees.at(i)->hide();
  for (int i = 0; i < Agenda::kNombreLignes; ++i)
    if (m_liste.lignes.at(i).visible) AfficherLigne(i, m_liste.lignes.at(i));
  ActualiserTaches2030();
  const int c = m_liste.compteur;
  if (c > 1 && Agenda::HautLigne(std::min(c, 11)) > Twips::DepuisPixels(m_cadreTaches->y()) - 1000)
    m_cadreTaches->move(0, Twips::VersPixels(Agenda::HautLigne(std::min(c, 11))));
  const Agenda::Compteur compteur = Agenda::CompteurRestantes(m_liste.Total(), m_liste.nbRealisees);
  m_restantes->setText(compteur.texte);
  m_restantes->setGeometry(m_restantes->x(), Twips::VersPixels(compteur.haut), width(), m_restantes->sizeHint().height());
  m_restantes->setVisible(m_liste.Total() > 0);
  if (glisser)
    for (const int x : Agenda::GlissementEntree(plusTot)) Glisser(x, c);
  m_dateAffichee = jour;
  m_label2->setVisible(m_rangees.at(0)->isHidden());
  if (m_liste.trouve != m_jourCourantGras) {
    QFile::remove(m_fichierCacheCal);
    CalculJoursGras(false);
    AfficherMois();
  }
}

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
  m_calendrier->setGeometry(0, 0, width(), Twips::VersPixels(2780));
  m_label2->setGeometry(4, Twips::VersPixels(2820), width() - 8, m_label2->sizeHint().height());
  m_fermer->setGeometry(width() - 24, 2, 20, 20);
  m_fermer->raise();
  PlacerCadreTaches();
}

FormNewCal::FormNewCal(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Calendrier"));
  Fenetres::NouvelleBoite(this, QStringLiteral("DateConsult"))->hide();
}

void FormNewCal::MajEvt(int numEvenement) { AppelsProvisoires::Noter(QStringLiteral("FormNewCal.MajEvt %1").arg(numEvenement)); }

void EnregistrerFenetresAgenda() {
  Fenetres::Enregistrer(NomsAgenda::FormListeActions::Nom, [] { return new FormListeActions; });
  Fenetres::Enregistrer(NomsAgenda::FormAction::Nom, [] { return new FormAction; });
  Fenetres::Enregistrer(NomsAgenda::FormNewCal::Nom, [] { return new FormNewCal; });
}
