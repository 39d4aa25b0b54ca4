/*
 * Shows one contact, follows whether the user changed it, and saves it through SauvegardeContact.
 * DefinirNum is the entry to a load: it settles unsaved changes with the user, then Charger fills
 * the boxes and keeps a copy of them in m_chargees. Valider_Click hands that copy and the present
 * texts to the save, so the copy must be renewed after each load and each save. The company number
 * has to be set before the contact number, as Ouvrir does.
 */
#include "companies/FormContact.h"

#include "mail/NomsMail.h"
#include "companies/NomsSocietes.h"
#include "companies/SauvegardeContact.h"
#include "core/Droits.h"
#include "core/OutilsFenetres.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/MessageBox.h"
#include "core/ModTelephone.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QString kNom = NomsSocietes::FormContact::Nom;

// The column name does triple duty: field read from Contacts, object name of the box and key in
// m_lignes. The label is UTF-8, hence the different conversion in the constructor.
struct Champ {
  const char* colonne;
  const char* libelle;
};
constexpr Champ kChamps[] = {
    {"Titre", "Civilité"},      {"Prenom", "Prénom"},       {"Nom", "Nom"},
    {"Fonction", "Fonction"},   {"Service", "Service"},     {"Email", "E-mail"},
    {"Telephone", "Téléphone"}, {"Mobile", "Mobile"},
};

}  // namespace

FormContact::FormContact(QWidget* parent)
    : QWidget(parent), m_numSoc(new QLineEdit(this)), m_num(new QLineEdit(this)), m_remarques(new QPlainTextEdit(this)) {
  setObjectName(kNom);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Fiche contact"));
  m_numSoc->setObjectName(QStringLiteral("NumSoc"));
  m_num->setObjectName(QStringLiteral("Num"));
  m_numSoc->setVisible(false);
  m_num->setVisible(false);

  auto* forme = new QFormLayout;
  for (const Champ& champ : kChamps) {
    auto* ligne = new QLineEdit(this);
    const QString colonne = QString::fromLatin1(champ.colonne);
    ligne->setObjectName(colonne);
    m_lignes.insert(colonne, ligne);
    forme->addRow(QString::fromUtf8(champ.libelle), ligne);
    // textEdited is sent for typing alone, so the setText calls of Charger do not mark the contact
    // as changed.
    connect(ligne, &QLineEdit::textEdited, this, [this] { m_modifie = true; });
    if (colonne == u"Telephone" || colonne == u"Mobile") {
      connect(ligne, &QLineEdit::editingFinished, this, [ligne] {
        const QString formate = FormaterNumero(ligne->text(), 0);
        if (formate != ligne->text()) ligne->setText(formate);
      });
    }
  }
  Ligne(QStringLiteral("Titre"))->setMaxLength(5);
  m_remarques->setObjectName(QStringLiteral("Remarques"));
  // This box has no signal for typing alone: textChanged also follows text set by the program, so
  // the focus is used to tell the two apart.
  connect(m_remarques, &QPlainTextEdit::textChanged, this, [this] {
    if (m_remarques->hasFocus()) m_modifie = true;
  });
  forme->addRow(QStringLiteral("Remarques"), m_remarques);

  auto* boutons = new QHBoxLayout;
  auto bouton = [this, boutons](const char* nom, const QString& texte) {
    auto* b = new QPushButton(texte, this);
    b->setObjectName(QString::fromLatin1(nom));
    boutons->addWidget(b);
    return b;
  };
  connect(bouton("Appeler", QStringLiteral("Appeler")), &QPushButton::clicked, this, &FormContact::Appeler_Click);
  connect(bouton("EnvoyerSMS", QStringLiteral("SMS")), &QPushButton::clicked, this, &FormContact::EnvoyerSMS_Click);
  boutons->addStretch(1);
  QPushButton* valider = bouton("Valider", QStringLiteral("Enregistrer"));
  valider->setDefault(true);
  connect(valider, &QPushButton::clicked, this, &FormContact::Valider_Click);
  connect(bouton("Fermer", QStringLiteral("Fermer")), &QPushButton::clicked, this, &QWidget::close);

  auto* disposition = new QVBoxLayout(this);
  disposition->addLayout(forme);
  disposition->addLayout(boutons);
  resize(420, 400);
  Fenetres::CentrerSurPrincipaleALOuverture(this);
}

QLineEdit* FormContact::Ligne(const QString& colonne) const { return m_lignes.value(colonne); }

SauvegardeContact::Valeurs FormContact::Saisies() const {
  SauvegardeContact::Valeurs valeurs;
  for (auto it = m_lignes.cbegin(); it != m_lignes.cend(); ++it) valeurs.insert(it.key(), it.value()->text());
  // The box uses LF while the stored remarks use CR LF; Charger makes the opposite conversion.
  valeurs.insert(QStringLiteral("Remarques"), m_remarques->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
  return valeurs;
}

QString FormContact::NumSoc() const { return m_numSoc->text(); }
// While the contact shown holds changes, the company asked for waits for the
// contact number, which decides whether they are kept.
void FormContact::DefinirNumSoc(const QString& numSoc) {
  if (m_modifie) m_numSocDemande = numSoc.trimmed();
  else m_numSoc->setText(numSoc.trimmed());
}
QString FormContact::Num() const { return m_num->text(); }

void FormContact::AfficherContact(const QString& numSoc, const QString& num) {
  DefinirNumSoc(numSoc);
  DefinirNum(num);
}

void FormContact::DefinirNum(const QString& num) {
  // Another contact asked for while this one holds changes: they are kept
  // when the user says so, and nothing changes when he cancels.
  const QString numSoc = std::exchange(m_numSocDemande, QString());
  // The waiting company number has already been taken out of m_numSocDemande, so after a cancel it
  // does not come back with a later contact.
  if (m_modifie && (num.trimmed() != m_num->text() || (!numSoc.isEmpty() && numSoc != m_numSoc->text()))) {
    switch (AfficherMessage(QStringLiteral("Enregistrer les modifications de ce contact ?"), 3)) {
      case Reponse::Oui:
        // A refused save leaves the card on its contact, with the typed text still there.
        if (!Valider_Click()) return;
        break;
      case Reponse::Non:
        break;
      default:
        return;
    }
  }
  // Written only after the question: Valider_Click saves under m_numSoc, and setting it sooner
  // would attach the old contact to the new company.
  if (!numSoc.isEmpty()) m_numSoc->setText(numSoc);
  m_num->setText(num.trimmed());
  Charger();
}

// Empties everything first, so a new contact, or a database that does not open, leaves nothing of
// the previous contact in the boxes. An empty number reads as 0 and skips the query.
void FormContact::Charger() {
  for (QLineEdit* ligne : std::as_const(m_lignes)) ligne->clear();
  m_remarques->clear();
  m_modifie = false;
  m_chargees.clear();
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  if (m_num->text().toLongLong() > 0) {
    Enregistrements ligne =
        base->OuvrirEnregistrements(QStringLiteral("SELECT * FROM Contacts WHERE Num = ?"), {m_num->text().toLongLong()});
    if (ligne.EstFin()) {
      AfficherMessage(QStringLiteral("Ce contact n'existe plus."), 0);
      m_num->clear();
      return;
    }
    for (auto it = m_lignes.cbegin(); it != m_lignes.cend(); ++it) it.value()->setText(ligne.Texte(it.key()));
    for (const char* telephone : {"Telephone", "Mobile"}) {
      QLineEdit* boite = Ligne(QString::fromLatin1(telephone));
      boite->setText(FormaterNumero(boite->text(), 0));
    }
    m_remarques->setPlainText(ligne.Texte(QStringLiteral("Remarques")).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The row's own company replaces the one asked for, which is why a contact number is enough to
    // load the card.
    m_numSoc->setText(QString::number(ligne.Entier(QStringLiteral("NumSoc"))));
  }
  // Copied after the telephone numbers were formatted, so their new form does not count as a
  // difference at the next save.
  m_chargees = Saisies();
  m_raisonSociale = base->Valeur(QStringLiteral("SELECT RaisonSociale FROM Societes WHERE Num = ?"),
                                 {m_numSoc->text().toLongLong()})
                        .valeur.toString();
  const QString contact = m_num->text().isEmpty() ? QStringLiteral("Nouveau contact") : QStringLiteral("Fiche contact");
  setWindowTitle(m_raisonSociale.isEmpty() ? contact : contact + QStringLiteral(" - ") + m_raisonSociale);
}

// The right, the company and a name are checked in that order before the database is opened.
// Either a name or a first name is enough; blanks alone do not count.
bool FormContact::Valider_Click() {
  if (!DroitAccorde(Droit::CreationContacts)) return false;
  const qint64 numSoc = m_numSoc->text().toLongLong();
  if (numSoc <= 0) {
    AfficherMessage(QStringLiteral("Ce contact n'est rattaché à aucune société : il ne peut pas être enregistré."), 0);
    return false;
  }
  if (Ligne(QStringLiteral("Nom"))->text().trimmed().isEmpty() && Ligne(QStringLiteral("Prenom"))->text().trimmed().isEmpty()) {
    AfficherMessage(QStringLiteral("Veuillez saisir le nom ou le prénom du contact."), 0);
    Ligne(QStringLiteral("Nom"))->setFocus();
    return false;
  }
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return false;
  const SauvegardeContact::Resultat resultat =
      SauvegardeContact::Enregistrer(*base, numSoc, m_num->text().toLongLong(), m_chargees, Saisies());
  if (!resultat.ok) {
    AfficherMessage(QStringLiteral("Le contact n'a pas pu être enregistré : ") + resultat.cause, 0);
    return false;
  }
  // A new contact gets its number here, so saving again passes that number instead of 0.
  m_num->setText(QString::number(resultat.num));
  m_chargees = Saisies();
  m_modifie = false;
  setWindowTitle(QStringLiteral("Fiche contact - ") + m_raisonSociale);
  Fichiers::ViderCache();
  return true;
}

void FormContact::Appeler_Click() {
  OuvrirAppel(QString(Ligne(QStringLiteral("Prenom"))->text() + u' ' + Ligne(QStringLiteral("Nom"))->text()).trimmed(),
              Ligne(QStringLiteral("Telephone"))->text(), Ligne(QStringLiteral("Mobile"))->text());
}

void FormContact::EnvoyerSMS_Click() {
  // A contact not saved yet has no number to hand to the SMS window.
  if (m_num->text().isEmpty()) return;
  if (!Fenetres::AuPremierPlan(NomsMail::FormEnvoiSMS::Nom)) return;
  Fenetres::Appeler(NomsMail::FormEnvoiSMS::Nom, NomsMail::FormEnvoiSMS::PrendreContact, m_num->text());
}

void FormContact::closeEvent(QCloseEvent* evenement) {
  if (m_modifie) {
    switch (AfficherMessage(QStringLiteral("Enregistrer les modifications de ce contact ?"), 3)) {
      case Reponse::Oui:
        if (!Valider_Click()) {
          // The window deletes itself on closing, so the close is refused when the save fails or
          // the user cancels; otherwise the typed text would be lost with it.
          evenement->ignore();
          return;
        }
        break;
      case Reponse::Non:
        break;
      default:
        evenement->ignore();
        return;
    }
  }
  QWidget::closeEvent(evenement);
}

void FormContact::Ouvrir(const QString& numSoc, const QString& num) {
  QWidget* fiche = Fenetres::AuPremierPlan(kNom);
  if (!fiche) return;
  // NumSoc goes first: writing Num starts the load, which needs the company when the contact is
  // new.
  fiche->setProperty("NumSoc", numSoc);
  fiche->setProperty("Num", num);
}

void FormContact::OuvrirAppel(const QString& nom, const QString& telephone, const QString& mobile) {
  if (!Fenetres::AuPremierPlan(NomsMail::FormAppelTel::Nom)) return;
  Fenetres::Appeler(NomsMail::FormAppelTel::Nom, NomsMail::FormAppelTel::PreparerAppel, nom,
                    QString(telephone + QStringLiteral("\r\n") + mobile));
}
