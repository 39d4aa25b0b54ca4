/*
 * Runs the call dialog as a thin surface over an AppelTelephonique, which holds the numbers, the
 * state of the call, its duration and its summary. An opener enters through PreparerAppel; its
 * write into a hidden box either fills the three columns or closes the dialog. Dialling, outcomes,
 * pause and the one-second tick change the call object and then end in AfficherEtat, which brings
 * labels and timer into line with it. The summary box can be edited by the user, so it is read
 * back before an outcome is added and before the call is written.
 */
#include "mail/FormAppelTel.h"

#include "core/OutilsFenetres.h"
#include "core/BoitesEcrans.h"
#include "core/ContexteEcrans.h"
#include "core/Droits.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/ModTelephone.h"
#include "mail/LibelleCliquable.h"
#include "mail/NomsMail.h"
#include "mail/Numerotation.h"
#include "platform/Twips.h"
#include "settings/NomsParametres.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Marks what can be clicked: the outcome labels get it once, a column title only while its column
// holds a number.
const QString kCouleurOffre = QStringLiteral("color: rgb(51, 85, 170);");

using Cliquable = LibelleCliquable;

// What the company screen shows of the company on display.
QString Prospect(const QString& boite) { return Contexte::Societe().Texte(boite); }

QLabel* Libelle(QWidget* parent, const QString& nom, const QString& texte = {}) {
  auto* libelle = new QLabel(texte, parent);
  libelle->setObjectName(nom);
  return libelle;
}

}  // namespace

// The function given here puts the numbers into display form; the one that dials is handed over
// separately, in Composer.
FormAppelTel::FormAppelTel(QWidget* parent)
    : QWidget(parent), m_appel([](const QString& numero) { return FormaterNumero(numero, FormeNumero::Affichage); }) {
  setObjectName(NomsMail::FormAppelTel::Nom);
  setWindowTitle(QStringLiteral("Appel téléphonique"));
  auto* disposition = new QVBoxLayout(this);

  auto* entete = new QGridLayout;
  // The header texts are read once, here: a company or user that changes later does not alter a
  // dialog already open.
  entete->addWidget(Libelle(this, QStringLiteral("Resume0"), Prospect(QStringLiteral("Resume0"))), 0, 0);
  entete->addWidget(Libelle(this, QStringLiteral("Resume2"), Prospect(QStringLiteral("Resume2"))), 1, 0);
  entete->addWidget(Libelle(this, QStringLiteral("NomSoc"), Principale::Public.Texte(QStringLiteral("RaisonSociale"))), 0, 1,
                    Qt::AlignRight);
  entete->addWidget(Libelle(this, QStringLiteral("Utilisateur"), Principale::Utilisateur()), 1, 1, Qt::AlignRight);
  disposition->addLayout(entete);

  m_nom = Libelle(this, NomsMail::FormAppelTel::BoiteNom);
  m_nom->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
  disposition->addWidget(m_nom);
  // The opener's numbers, one per line, kept as given.
  m_text1 = new QLineEdit(this);
  m_text1->setObjectName(NomsMail::FormAppelTel::Text1);
  m_text1->hide();
  connect(m_text1, &QLineEdit::textChanged, this, &FormAppelTel::Text1_Change);

  auto* colonnes = new QGridLayout;
  colonnes->addWidget(Libelle(this, QStringLiteral("Label1_3"), QStringLiteral("APPELER")), 0, 0, 1, 3);
  const QString titres[] = {QStringLiteral("Ligne fixe"), QStringLiteral("Téléphone mobile"),
                            QStringLiteral("Standard entreprise")};
  const QString boutons[] = {QStringLiteral("Image1"), QStringLiteral("Image3"), QStringLiteral("Image4")};
  // Title, number and button of a column all dial the same index; each lambda keeps its own copy
  // of i.
  for (int i = 0; i < 3; ++i) {
    m_titres[i] = new Cliquable(titres[i], [this, i] { Composer(i); }, this);
    m_titres[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
    m_numeros[i] = new Cliquable(QString(), [this, i] { Composer(i); }, this);
    m_numeros[i]->setObjectName(QStringLiteral("NumTel%1").arg(i));
    auto* appeler = new QPushButton(QStringLiteral("Appeler"), this);
    appeler->setObjectName(boutons[i]);
    connect(appeler, &QPushButton::clicked, this, [this, i] { Composer(i); });
    colonnes->addWidget(m_titres[i], 1, i);
    colonnes->addWidget(m_numeros[i], 2, i);
    colonnes->addWidget(appeler, 3, i);
  }
  disposition->addLayout(colonnes);

  auto* issues = new QGridLayout;
  // Outcomes are numbered 2 to 8, so the text sits at index - 2: outcome 5 takes libelles[3], "Pas
  // de réponse", and goes to column 2 of the second row.
  const QString libelles[] = {QStringLiteral("Résumé de l'appel "), QStringLiteral("Occupé"),
                              QStringLiteral("intéressé"),          QStringLiteral("Pas de réponse"),
                              QStringLiteral("Message laissé"),     QStringLiteral("Absent"),
                              QStringLiteral("Pas intéressé")};
  for (int index = 2; index <= 8; ++index) {
    auto* issue = new Cliquable(libelles[index - 2], [this, index] { Label5_Click(index); }, this);
    issue->setObjectName(QStringLiteral("Label5_%1").arg(index));
    issue->setStyleSheet(kCouleurOffre);
    if (index == 2) {
      issues->addWidget(issue, 0, 0, 1, 6);
    } else {
      issues->addWidget(issue, 1, index - 3);
    }
  }
  disposition->addLayout(issues);
  m_resume = new QPlainTextEdit(this);
  m_resume->setObjectName(QStringLiteral("TexteSaisi"));
  disposition->addWidget(m_resume, 1);

  auto* pied = new QHBoxLayout;
  pied->addWidget(new QLabel(QStringLiteral("Durée"), this));
  m_duree = new Cliquable(QString(), [this] { Duree_Click(); }, this);
  m_duree->setObjectName(QStringLiteral("Duree"));
  m_duree->setMinimumWidth(Twips::VersPixels(800));
  pied->addWidget(m_duree);
  pied->addStretch();
  auto* reglages = new QPushButton(QStringLiteral("Paramètres de téléphonie"), this);
  reglages->setObjectName(QStringLiteral("Image5"));
  connect(reglages, &QPushButton::clicked, this, &FormAppelTel::Image5_Click);
  pied->addWidget(reglages);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("Ok"));
  connect(ok, &QPushButton::clicked, this, &FormAppelTel::Ok_Click);
  pied->addWidget(ok);
  disposition->addLayout(pied);

  m_timer = new QTimer(this);
  m_timer->setObjectName(QStringLiteral("Timer1"));
  m_timer->setInterval(1000);
  connect(m_timer, &QTimer::timeout, this, &FormAppelTel::Timer1_Timer);
  resize(Twips::VersPixels(9000), Twips::VersPixels(6500));
  Fenetres::CentrerSurPrincipaleALOuverture(this);
}

void FormAppelTel::Text1_Change(const QString& texte) {
  m_appel.DefinirContact(m_nom->text());
  // The company's telephone goes in beside the contact's own lines. On false the return skips the
  // display, as the dialog is about to go.
  if (!m_appel.RemplirNumeros(texte, Prospect(QStringLiteral("Telephone")))) {
    AfficherMessage(QStringLiteral("Ce contact ne possède pas de numéro de téléphone"), 0);
    Fermer();
    return;
  }
  AfficherEtat();
}

// The name has to be written first: setting the numbers runs Text1_Change at once, and that reads
// the name.
void FormAppelTel::PreparerAppel(const QString& nom, const QString& numeros) {
  m_nom->setText(nom);
  m_text1->setText(numeros);
}

void FormAppelTel::AfficherEtat() {
  for (int i = 0; i < 3; ++i) {
    m_numeros[i]->setText(m_appel.Numero(i));
    m_titres[i]->setStyleSheet(m_appel.Numero(i).isEmpty() ? QString() : kCouleurOffre);
  }
  m_duree->setText(m_appel.Duree());
  // The timer is touched only when its state differs from the call's: start() on a running QTimer
  // begins its interval afresh, which would put off the next tick.
  if (m_appel.EnCours() != m_timer->isActive()) m_appel.EnCours() ? m_timer->start() : m_timer->stop();
}

// The summary as the user left it, with the journal's line breaks.
void FormAppelTel::LireResume() {
  // The text box works with a lone line feed, the call object with CR LF; Composer and
  // Label5_Click convert the other way.
  m_appel.DefinirResume(m_resume->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
}

void FormAppelTel::Composer(int colonne) {
  m_appel.DefinirContact(m_nom->text());
  // The summary box is rewritten only when the call object reports success; otherwise its text
  // stays.
  if (m_appel.Composer(colonne, Numeroter, Horloge::Maintenant()))
    m_resume->setPlainText(QString(m_appel.Resume()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  AfficherEtat();
}

void FormAppelTel::Label5_Click(int index) {
  m_appel.DefinirContact(m_nom->text());
  // Read before the outcome is added, because the box is then overwritten from the call object;
  // words just typed would be lost otherwise.
  LireResume();
  m_appel.Issue(index);
  m_resume->setPlainText(QString(m_appel.Resume()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  AfficherEtat();
}

void FormAppelTel::Duree_Click() {
  m_appel.BasculerPause();
  AfficherEtat();
}

void FormAppelTel::Image5_Click() {
  // Without the administration right the settings window is not even loaded.
  if (!Habilitation(Droit::Administration)) {
    AfficherMessage(QStringLiteral("Contacter votre administrateur pour\r\nconfigurer la téléphonie."), 0);
    return;
  }
  Fenetres::Charger(NomsParametres::FormParametres::Nom);
  Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::AfficherParam, 5);
}

void FormAppelTel::Timer1_Timer() {
  m_appel.DefinirContact(m_nom->text());
  m_appel.Tic(Prospect(QStringLiteral("Num")), Horloge::Maintenant());
  AfficherEtat();
}

void FormAppelTel::Ok_Click() {
  LireResume();
  // On a refusal the dialog stays open and a running timer goes on.
  if (!m_appel.Terminer(Prospect(QStringLiteral("Num")), Horloge::Maintenant())) return;
  // Fermer only queues the unloading, so the timer is stopped now to keep a late tick from
  // reaching a call already written.
  m_timer->stop();
  // The follow-up shows the call on the journal writer's signal.
  Fermer();
}

// Closed once the running handler has returned.
void FormAppelTel::Fermer() {
  // The dialog is unloaded by its name; the queued call holds no pointer to it.
  QTimer::singleShot(0, [] { Fenetres::Decharger(NomsMail::FormAppelTel::Nom); });
}
