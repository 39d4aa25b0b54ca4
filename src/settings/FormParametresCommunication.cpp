// Pages 5, 9 and 10 of the settings dialog: telephony and SMS, the sending
// mode, the analysis of incoming mail. Their rules are in
// PagesCommunication; this file lays the boxes out and wires them.

#include "settings/FormParametres.h"

#include "core/Principale.h"
#include "settings/PagesCommunication.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Creates the three pages and passes the state of their boxes to the rules of PagesCommunication,
// then puts the answers back on screen. Boxes are found by name through CaseChamp or m_boites, so
// a page must be built before its handlers run. A tick decided by a rule goes through
// CocherParRegle, which also records the box as touched. The handlers listen to clicked, which a
// change made by code does not emit, so a rule's answer does not start another rule. On the
// sending page a hidden text box holds the value, and the three options only reflect it.
QLabel* Note(const QString& texte, QWidget* parent) {
  auto* note = new QLabel(texte, parent);
  note->setWordWrap(true);
  note->setStyleSheet(QStringLiteral("color: #505050;"));
  return note;
}

QLabel* Entete(const QString& texte, QWidget* parent) {
  auto* titre = new QLabel(texte, parent);
  QFont police = titre->font();
  police.setBold(true);
  titre->setFont(police);
  return titre;
}

QPushButton* BoutonPage(const char* nom, const QString& texte, QWidget* parent) {
  auto* bouton = new QPushButton(texte, parent);
  bouton->setObjectName(QString::fromLatin1(nom));
  return bouton;
}

}  // namespace

// Null when the name is unknown or belongs to a box that is not a check box. CocherParRegle tests
// for this, but most handlers use the result at once and count on their page having been built.
QCheckBox* FormParametres::CaseChamp(const char* nom) const {
  return qobject_cast<QCheckBox*>(m_boites.value(QString::fromLatin1(nom)));
}

void FormParametres::CocherParRegle(const char* nom, bool coche) {
  QCheckBox* boite = CaseChamp(nom);
  // A box already in the wanted state is not marked as touched: asking for a tick on a ticked box
  // changes nothing, and a later refresh may still overwrite it.
  if (!boite || boite->isChecked() == coche) return;
  boite->setChecked(coche);
  // Kept by a refresh from the holders, as a click of the user's.
  m_touchees.insert(boite);
}

// Groups the settings for outgoing calls, incoming calls and SMS. The three dialling boxes are
// wired at the end, because CaseChamp can find them only once BoiteChamp has created them.
QWidget* FormParametres::ConstruirePage5() {
  auto* cadre = new QWidget;
  auto* colonne = new QVBoxLayout(cadre);

  auto* sortants = new QGroupBox(QStringLiteral("      Appels sortants"), cadre);
  auto* f1 = new QFormLayout(sortants);
  f1->addRow(BoiteChamp("Numeroteur", sortants));
  f1->addRow(BoiteChamp("UtiliserSkype", sortants));
  f1->addRow(Note(QStringLiteral("ou Zoiper, Express Talk ou tout autre programme compatible avec l'instruction "
                                 "\"Tel:\""),
                  sortants));
  f1->addRow(BoiteChamp("UtiliserXLite", sortants));
  f1->addRow(QStringLiteral("Utiliser la variable #numero#"), BoiteChamp("LDCommande", sortants));
  auto* essai = new QLabel(QStringLiteral("Tester les paramètres"), sortants);
  essai->setObjectName(QStringLiteral("ParamNumeroteur"));
  essai->setCursor(Qt::PointingHandCursor);
  essai->setStyleSheet(QStringLiteral("color: #0000C0; text-decoration: underline;"));
  // The label acts as a link: its clicks reach the dialog through the event filter, since QLabel
  // has no click signal.
  essai->installEventFilter(this);
  f1->addRow(essai);
  colonne->addWidget(sortants);

  auto* entrants = new QGroupBox(QStringLiteral("      Appels entrants"), cadre);
  auto* f2 = new QFormLayout(entrants);
  f2->addRow(BoiteChamp("PresentationNumero", entrants));
  // Shown and clickable, neither loaded nor saved.
  auto* majTel = new QCheckBox(QStringLiteral("Mettre automatiquement sa fiche à jour"), entrants);
  majTel->setObjectName(QStringLiteral("MajTel"));
  f2->addRow(majTel);
  f2->addRow(Note(QStringLiteral("Pour mettre en place cette fonctionnalité, vous devez Paramètrer l'analyse des "
                                 "e-mails entrants"),
                  entrants));
  colonne->addWidget(entrants);

  auto* sms = new QGroupBox(QStringLiteral("SMS"), cadre);
  auto* f3 = new QFormLayout(sms);
  f3->addRow(QStringLiteral("Email de routage SMS"), BoiteChamp("EmailSMS", sms));
  f3->addRow(QStringLiteral("Complément objet de l'E-mail"), BoiteChamp("ObjetSMS", sms));
  f3->addRow(QStringLiteral("Ou bien, requête HTTP"), BoiteChamp("UrlSMS", sms));
  f3->addRow(Note(QStringLiteral("Utiliser #mobile# #mobileint# et #message# comme variables"), sms));
  colonne->addWidget(sms);
  colonne->addStretch(1);

  // The position in this array is the number given to the rule, so the order must match the one in
  // ClicNumerotation and ParamNumeroteur_Click.
  const char* cases[] = {"Numeroteur", "UtiliserSkype", "UtiliserXLite"};
  for (int i = 0; i < 3; ++i)
    connect(CaseChamp(cases[i]), &QCheckBox::clicked, this, [this, i] { ClicNumerotation(i); });
  return cadre;
}

// Reads the three boxes, asks the rule what they should become after a click on box number clique,
// and writes the answer back. Qt changes a box before emitting clicked, so the states read already
// include the click.
void FormParametres::ClicNumerotation(int clique) {
  const char* noms[] = {"Numeroteur", "UtiliserSkype", "UtiliserXLite"};
  PagesCommunication::Numerotation cases{};
  for (int i = 0; i < 3; ++i) cases[size_t(i)] = CaseChamp(noms[i])->isChecked();
  const PagesCommunication::Numerotation apres = PagesCommunication::ApresClicNumerotation(cases, clique);
  // Only the boxes that differ are changed and marked. If the states were {true, true, false} and
  // the rule answers {false, true, false}, Numeroteur alone is unticked.
  for (int i = 0; i < 3; ++i) CocherParRegle(noms[i], apres[size_t(i)]);
}

// This method and the next two apply the rule to the boxes as they stand, with the same numbers 0,
// 1 and 2; they do not tick anything themselves beforehand.
void FormParametres::Numeroteur_Click() { ClicNumerotation(0); }
void FormParametres::UtiliserSkype_Click() { ClicNumerotation(1); }
void FormParametres::UtiliserXLite_Click() { ClicNumerotation(2); }

void FormParametres::ParamNumeroteur_Click() {
  // The test uses what is on screen, so settings can be tried before they are saved. The three
  // values must keep the order used in ClicNumerotation.
  const PagesCommunication::Numerotation cases{CaseChamp("Numeroteur")->isChecked(),
                                               CaseChamp("UtiliserSkype")->isChecked(),
                                               CaseChamp("UtiliserXLite")->isChecked()};
  PagesCommunication::TesterNumeroteur(
      cases, static_cast<QLineEdit*>(m_boites.value(QStringLiteral("LDCommande")))->text());
}

// The sending mode: the options and TypeEnvoi always agree.
QWidget* FormParametres::ConstruirePage9() {
  auto* cadre = new QWidget;
  auto* colonne = new QVBoxLayout(cadre);
  colonne->addWidget(Entete(QStringLiteral("Choix du mode d'envoi des Emails"), cadre));
  const char* libelles[] = {"Utilisation de MS Outlook", "Ressources MAPI via votre client de messagerie",
                            "Utilisation de votre compte POP3 - SMTP"};
  // The stored field is this text box, kept hidden; Choix_Click writes the number of an option
  // into it.
  QWidget* typeEnvoi = BoiteChamp("TypeEnvoi", cadre);
  typeEnvoi->hide();
  for (int i = 0; i < 3; ++i) {
    // Radio buttons with the same parent exclude one another, so all three must stay direct
    // children of this frame. The index i is at once the rank of the button, the number in its
    // name and the value written to TypeEnvoi.
    m_choix[i] = new QRadioButton(QString::fromUtf8(libelles[i]), cadre);
    m_choix[i]->setObjectName(QStringLiteral("Choix%1").arg(i));
    connect(m_choix[i], &QRadioButton::clicked, this, [this, i] { Choix_Click(i); });
    colonne->addWidget(m_choix[i]);
    auto* retrait = new QVBoxLayout;
    retrait->setContentsMargins(24, 0, 0, 8);
    colonne->addLayout(retrait);
    if (i == 0) {
      m_envoiDirectOutlook = new QCheckBox(QStringLiteral("Envoi direct"), cadre);
      m_envoiDirectOutlook->setObjectName(QStringLiteral("EnvoiDirectOutlook"));
      retrait->addWidget(m_envoiDirectOutlook);
      retrait->addWidget(Note(QStringLiteral("Envoi des messages par MS Outlook en conservant la mise en page"), cadre));
    } else if (i == 1) {
      retrait->addWidget(Note(QStringLiteral("Outlook, Lotus Notes, Eudora, Mozilla Thunderbird etc."), cadre));
      // The desktop's mail client always shows the message first: the box
      // keeps its stored value but cannot be changed here.
      QWidget* direct = BoiteChamp("EnvoiDirectMAPI", cadre);
      direct->setEnabled(false);
      direct->setToolTip(PagesCommunication::kEnvoiDirectMapi);
      retrait->addWidget(direct);
      retrait->addWidget(
          Note(QStringLiteral("dans certains cas, un message de confirmation est demandé à chaque envoi"), cadre));
    } else {
      retrait->addWidget(Note(QStringLiteral("Ces paramètres vous sont fournis par votre fournisseur d'accès ou "
                                             "votre administrateur système."),
                              cadre));
      QPushButton* compte = BoutonPage("BoutonDNL3", QStringLiteral("Paramètres du compte"), cadre);
      connect(compte, &QPushButton::clicked, this, &FormParametres::BoutonDNL3_Click);
      retrait->addWidget(compte, 0, Qt::AlignLeft);
    }
  }
  // Connected after the loop, as TypeEnvoi_Change uses the three buttons. Loading a stored value
  // into the box then selects the right option.
  connect(static_cast<QLineEdit*>(typeEnvoi), &QLineEdit::textChanged, this, &FormParametres::TypeEnvoi_Change);
  colonne->addWidget(typeEnvoi);
  colonne->addStretch(1);
  return cadre;
}

// With "0" stored, a click on the third option writes "2"; the change calls TypeEnvoi_Change,
// which finds that button already checked and stops there.
void FormParametres::Choix_Click(int index) {
  auto* type = static_cast<QLineEdit*>(m_boites.value(QStringLiteral("TypeEnvoi")));
  // An unchanged value raises no change: the two handlers never loop.
  if (type->text() == QString::number(index)) return;
  type->setText(QString::number(index));
  // Must follow setText, which resets the modified flag. It makes the new value count as typed by
  // the user, which setText alone would not.
  type->setModified(true);
}

void FormParametres::TypeEnvoi_Change() {
  const int option =
      PagesCommunication::OptionDuMode(static_cast<QLineEdit*>(m_boites.value(QStringLiteral("TypeEnvoi")))->text());
  // A negative answer means the text matches no option, and the buttons stay as they were.
  // setChecked does not emit clicked, so a loaded value is not marked as modified through
  // Choix_Click.
  if (option >= 0 && !m_choix[size_t(option)]->isChecked()) m_choix[size_t(option)]->setChecked(true);
}

// Leads to the same page as the button for incoming mail, since both concern the mail account.
void FormParametres::BoutonDNL3_Click() { AfficherParam(4); }

QWidget* FormParametres::ConstruirePage10() {
  auto* cadre = new QWidget;
  auto* colonne = new QVBoxLayout(cadre);
  m_checkMailStart = new QCheckBox(QStringLiteral("Vérifier les mails au démarrage de l'application"), cadre);
  m_checkMailStart->setObjectName(QStringLiteral("checkmailstart"));
  // This box writes to Principale as soon as it is clicked, without waiting for the dialog to be
  // saved.
  connect(m_checkMailStart, &QCheckBox::clicked, this, &FormParametres::checkmailstart_Click);
  colonne->addWidget(m_checkMailStart);
  auto* pop3 = new QHBoxLayout;
  pop3->addWidget(BoiteChamp("InterroPOP3", cadre));
  QPushButton* parametres = BoutonPage("ParamPop3", QStringLiteral("Paramètres"), cadre);
  connect(parametres, &QPushButton::clicked, this, &FormParametres::ParamPop3_Click);
  pop3->addWidget(parametres);
  pop3->addStretch(1);
  colonne->addLayout(pop3);
  for (const char* nom : {"InterroMSO", "RecupPJ", "AlerteTousMails", "MAJsuivi", "CreactionProspect"})
    colonne->addWidget(BoiteChamp(nom, cadre));
  // Connected after the loop above, which creates InterroMSO and the two boxes that both handlers
  // change.
  connect(CaseChamp("InterroPOP3"), &QCheckBox::clicked, this, &FormParametres::InterroPOP3_Click);
  connect(CaseChamp("InterroMSO"), &QCheckBox::clicked, this, &FormParametres::InterroMSO_Click);

  auto* connus = new QGroupBox(QStringLiteral("Messages en provenance d'une source connue :"), cadre);
  auto* grille = new QGridLayout(connus);
  grille->addWidget(
      Note(QStringLiteral("Permanence téléphonique, service de Fax par internet, Email généré par un formulaire en "
                          "ligne"),
           connus),
      0, 0, 1, 3);
  grille->addWidget(Entete(QStringLiteral("Origine des messages"), connus), 1, 0);
  grille->addWidget(Entete(QStringLiteral("Actions à mener"), connus), 1, 1, 1, 2);
  grille->addWidget(new QLabel(QStringLiteral("Email ou nom de l'expéditeur"), connus), 2, 0);
  grille->addWidget(new QLabel(QStringLiteral("Alerte invasive"), connus), 2, 1);
  grille->addWidget(new QLabel(QStringLiteral("Analyser le contenu"), connus), 2, 2);
  // Ranks 1 to 4 are part of the field names, from EmailConnu1 to Anal4. Rows 0 to 2 hold the note
  // and the headings, so rank 1 goes to row 3 and rank 4 to row 6.
  for (int rang = 1; rang <= 4; ++rang) {
    // The three names are kept in variables because constData points into them; they must outlive
    // the calls that use it.
    const QByteArray email = "EmailConnu" + QByteArray::number(rang);
    const QByteArray alerte = "Alerte" + QByteArray::number(rang);
    const QByteArray analyse = "Anal" + QByteArray::number(rang);
    grille->addWidget(BoiteChamp(email.constData(), connus), rang + 2, 0);
    // Each pair joins a field name to its grid column, 1 for the alert and 2 for the analysis,
    // matching the headings above.
    for (const auto& [nom, colonneGrille] : {std::pair{alerte, 1}, std::pair{analyse, 2}}) {
      QWidget* coche = BoiteChamp(nom.constData(), connus);
      // The column's heading is the caption.
      coche->setAccessibleName(static_cast<QCheckBox*>(coche)->text());
      static_cast<QCheckBox*>(coche)->setText(QString());
      grille->addWidget(coche, rang + 2, colonneGrille, Qt::AlignCenter);
    }
  }
  // The address column takes the spare width, so the two columns of boxes stay narrow under their
  // headings.
  grille->setColumnStretch(0, 1);
  colonne->addWidget(connus);
  colonne->addStretch(1);
  return cadre;
}

// Stored as 1 or 0, in a value shared with the rest of the program and not in a box of m_boites.
void FormParametres::checkmailstart_Click() { Principale::MailCheckStart = m_checkMailStart->isChecked() ? 1 : 0; }

// The rule receives only the two follow-up boxes, not the state of InterroPOP3 itself, so ticking
// and unticking that box are treated alike.
void FormParametres::InterroPOP3_Click() {
  const PagesCommunication::Suivi suivi = PagesCommunication::ApresInterroPOP3(
      {CaseChamp("MAJsuivi")->isChecked(), CaseChamp("CreactionProspect")->isChecked()});
  CocherParRegle("MAJsuivi", suivi.majSuivi);
  CocherParRegle("CreactionProspect", suivi.creationProspect);
}

// Here the state of InterroMSO is passed as well, so the answer can differ between ticking and
// unticking. The two follow-up states are given by position, MAJsuivi before CreactionProspect,
// and swapping them would compile without a warning.
void FormParametres::InterroMSO_Click() {
  const PagesCommunication::Suivi suivi = PagesCommunication::ApresInterroMSO(
      CaseChamp("InterroMSO")->isChecked(),
      {CaseChamp("MAJsuivi")->isChecked(), CaseChamp("CreactionProspect")->isChecked()});
  CocherParRegle("MAJsuivi", suivi.majSuivi);
  CocherParRegle("CreactionProspect", suivi.creationProspect);
}

void FormParametres::ParamPop3_Click() { AfficherParam(4); }
