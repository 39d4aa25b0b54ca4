/*
 * Builds the company card: a summary, columns of labelled boxes, remarks, a button bar and a
 * scrolling grid of contact cards. While the frames are built, each box is registered under its
 * column name in m_colonnes and m_boites, and the later methods work from those two instead of
 * naming widgets one by one. Remplir shows a record and keeps the displayed texts in m_montre;
 * Modifications compares the boxes with that copy, and Confirmer makes the current texts the new
 * reference. What the user does on the card is passed on through signals, with cards and drop-down
 * lists identified by a number.
 */
#include "companies/CarteSociete.h"

#include "core/Base.h"
#include "core/ContexteEcrans.h"
#include "core/ModTelephone.h"
#include "platform/Twips.h"

#include <QDateTime>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// In twips, 1440 to the inch, so a contact card is 2.625 inches wide; AfficherContacts converts
// both sizes to pixels.
constexpr int kLargeurVCard = 3780;
constexpr int kHauteurVCard = 1725;
constexpr int kCartesParLigne = 3;
// A line box's frame and text margins, both sides together.
constexpr int kMargesTexteBoite = 14;
constexpr int kMargeCote = 4;

// Keeps the layout's top and bottom margins, and narrows its sides.
void ResserrerCotes(QLayout& disposition) {
  QMargins marges = disposition.contentsMargins();
  // Taking the smaller value means a layout is never widened: a margin of 9 becomes 4, while a
  // margin of 2 stays 2.
  marges.setLeft(std::min(marges.left(), kMargeCote));
  marges.setRight(std::min(marges.right(), kMargeCote));
  disposition.setContentsMargins(marges);
}

// A stored value as the card shows it: dates day/month/year, decimals with
// a comma, remarks with plain line ends.
QString TexteAffiche(const QVariant& valeur) {
  // Missing and null values both show as an empty box, so the card does not tell them apart.
  if (!valeur.isValid() || valeur.isNull()) return QString();
  if (valeur.typeId() == QMetaType::Double) {
    QLocale francais(QLocale::French);
    // Without group separators 1234.5 shows as "1234,5", and no separator has to be removed again
    // from a text read back from the box. Fifteen significant digits keep binary rounding out of
    // sight: 0.1 gives "0,1" and not a long tail of decimals.
    francais.setNumberOptions(QLocale::OmitGroupSeparator);
    return francais.toString(valeur.toDouble(), 'g', 15);
  }
  QString texte = valeur.toString();
  // Anchored at both ends, so a date inside a longer text is left alone. "2004-03-15 00:00:00"
  // becomes "15/03/2004": the time must be there for the match, but is not shown. Static, so the
  // pattern is compiled once and not for each box.
  static const QRegularExpression dateBase(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2}:\\d{2}:\\d{2})$"));
  const QRegularExpressionMatch date = dateBase.match(texte);
  if (date.hasMatch()) return date.captured(3) + u'/' + date.captured(2) + u'/' + date.captured(1);
  return texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The index only goes into the object name here. RelierDeroulante must be called with the same
// number for the click to be signalled.
QToolButton* ImageDeroulante(int index, QWidget* parent) {
  auto* bouton = new QToolButton(parent);
  bouton->setObjectName(QStringLiteral("ImageListeDeroulante") + QString::number(index));
  bouton->setArrowType(Qt::DownArrow);
  bouton->setAutoRaise(true);
  // A click on the arrow leaves the keyboard focus where it was, and the Tab key skips the button.
  bouton->setFocusPolicy(Qt::NoFocus);
  return bouton;
}

// Adding the box and its button to the layout makes them children of the new row, so the box is no
// longer a direct child of its form. Libelle climbs the parents for this reason. The caller must
// place the returned row in a layout.
QWidget* AvecDeroulante(QLineEdit* boite, QToolButton* bouton) {
  auto* ligne = new QWidget(boite->parentWidget());
  auto* disposition = new QHBoxLayout(ligne);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(2);
  disposition->addWidget(boite, 1);
  disposition->addWidget(bouton);
  return ligne;
}

}  // namespace

// num and categorie are made by the caller and must not be null. The card takes both over by
// giving them a new parent, so Qt deletes them along with it. num stays hidden, while categorie
// becomes a box of the company frame.
CarteSociete::CarteSociete(QLineEdit* num, QLineEdit* categorie, QWidget* parent)
    : QFrame(parent),
      m_numContact(new QLineEdit(this)),
      m_numCarte(new QLineEdit(this)),
      m_remarques(new QPlainTextEdit(this)),
      m_contacts(new QWidget(this)),
      m_grilleContacts(new QGridLayout(m_contacts)),
      m_frameBoutons(new QFrame(m_contacts)),
      m_liens(new QListWidget(this)) {
  setObjectName(QStringLiteral("Carte"));
  m_numContact->setObjectName(QStringLiteral("NumContact"));
  m_numCarte->setObjectName(QStringLiteral("NumCarte"));
  for (QLineEdit* cache : {num, m_numContact, m_numCarte}) cache->setVisible(false);
  num->setParent(this);

  auto* disposition = new QVBoxLayout(this);
  // The summary labels must exist before the first Remplir, Vider or Confirmer, since
  // AfficherResume writes to m_resume by index.
  AjouterResume(*disposition);
  // Made in this order, which is the order of the boxes for the keyboard.
  QGroupBox* coordonnees = CadreCoordonnees();
  QGroupBox* societe = CadreSociete(categorie);
  QGroupBox* autres = CadreAutres();
  QGroupBox* liens = CadreLiens();
  // Narrow side margins, in the card and in its columns: on a 1280-pixel
  // screen every pixel they leave goes to the boxes.
  for (QGroupBox* cadre : {coordonnees, societe, autres, liens}) ResserrerCotes(*cadre->layout());
  ResserrerCotes(*disposition);
  auto* droite = new QVBoxLayout;
  droite->addWidget(autres);
  droite->addWidget(liens);
  // The stretch takes the spare height, which keeps the two frames of this column at the top, as
  // AlignTop does for the other two columns.
  droite->addStretch(1);
  auto* champs = new QHBoxLayout;
  // Equal shares: the middle column's boxes (the category, the legal form)
  // hold the longest set values.
  champs->addWidget(coordonnees, 1, Qt::AlignTop);
  champs->addWidget(societe, 1, Qt::AlignTop);
  champs->addLayout(droite, 1);
  disposition->addLayout(champs);
  AjouterRemarques(*disposition);
  disposition->addLayout(BarreBoutons());
  AjouterContacts(*disposition);
  PreparerBoutonsContact();
}

void CarteSociete::AjouterResume(QVBoxLayout& disposition) {
  for (int i = 0; i < 3; ++i) {
    auto* resume = new QLabel(this);
    resume->setObjectName(QStringLiteral("Resume") + QString::number(i));
    resume->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An empty label keeps the height of one line, so the boxes below do not jump when a company
    // has no phone or address.
    resume->setMinimumHeight(resume->fontMetrics().height());
    m_resume << resume;
    disposition.addWidget(resume);
  }
  QFont grand = m_resume[0]->font();
  grand.setBold(true);
  // Scaled from the label's own font, so a 10-point font gives a 14-point company name.
  grand.setPointSizeF(grand.pointSizeF() * 1.4);
  m_resume[0]->setFont(grand);

}

// Rows with a button, or with two boxes, go through a small carrier widget, because a form row
// holds a single field. AjouterLigne makes each box as a child of the card, and the layout it is
// added to then moves it under its carrier or frame.
QGroupBox* CarteSociete::CadreCoordonnees() {
  auto* coordonnees = new QGroupBox(QStringLiteral("Coordonnées"), this);
  auto* formeCoord = new QFormLayout(coordonnees);
  formeCoord->addRow(QStringLiteral("Raison sociale"), AjouterLigne(QStringLiteral("RaisonSociale")));
  auto* adresse = new QWidget(coordonnees);
  auto* dispoAdresse = new QHBoxLayout(adresse);
  dispoAdresse->setContentsMargins(0, 0, 0, 0);
  dispoAdresse->addWidget(AjouterLigne(QStringLiteral("Adresse1")), 1);
  auto* plan = new QToolButton(adresse);
  plan->setText(QStringLiteral("Plan"));
  plan->setObjectName(QStringLiteral("BoutonPlan"));
  plan->setMaximumWidth(60);
  connect(plan, &QToolButton::clicked, this, &CarteSociete::OuvrirPlan);
  dispoAdresse->addWidget(plan);
  formeCoord->addRow(QStringLiteral("Adresse"), adresse);
  formeCoord->addRow(QString(), AjouterLigne(QStringLiteral("Adresse2")));
  auto* ville = new QWidget(coordonnees);
  auto* dispoVille = new QHBoxLayout(ville);
  dispoVille->setContentsMargins(0, 0, 0, 0);
  QLineEdit* cp = AjouterLigne(QStringLiteral("CP"));
  // Room for a postcode's five digits; the town takes the rest.
  cp->setMaximumWidth(cp->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + kMargesTexteBoite);
  dispoVille->addWidget(cp);
  dispoVille->addWidget(AjouterLigne(QStringLiteral("Ville")), 1);
  formeCoord->addRow(QStringLiteral("CP / Ville"), ville);
  formeCoord->addRow(QStringLiteral("Pays"), AjouterLigne(QStringLiteral("Pays")));
  formeCoord->addRow(QStringLiteral("Téléphone"), AjouterLigne(QStringLiteral("Telephone")));
  formeCoord->addRow(QStringLiteral("Fax"), AjouterLigne(QStringLiteral("Fax")));
  formeCoord->addRow(QStringLiteral("E-mail"), AjouterLigne(QStringLiteral("Email")));
  auto* site = new QWidget(coordonnees);
  auto* dispoSite = new QHBoxLayout(site);
  dispoSite->setContentsMargins(0, 0, 0, 0);
  dispoSite->addWidget(AjouterLigne(QStringLiteral("SiteWeb")), 1);
  auto* ouvrirSite = new QToolButton(site);
  ouvrirSite->setText(QStringLiteral("Ouvrir"));
  ouvrirSite->setMaximumWidth(60);
  ouvrirSite->setObjectName(QStringLiteral("BoutonSiteWeb"));
  connect(ouvrirSite, &QToolButton::clicked, this, &CarteSociete::OuvrirSite);
  dispoSite->addWidget(ouvrirSite);
  formeCoord->addRow(QStringLiteral("Site web"), site);

  return coordonnees;
}

// One signal serves all the drop-down lists and carries nothing but this number: 0 for the
// category, 1 for the main contact, 5 for the legal form, 6 for the owner and 9 for the first
// custom field. The numbers have gaps, so they are identifiers and not positions; renumbering one
// changes what receivers get.
void CarteSociete::RelierDeroulante(int index, QToolButton* bouton) {
  connect(bouton, &QToolButton::clicked, this, [this, index] { Q_EMIT ListeDeroulante(index); });
}

QGroupBox* CarteSociete::CadreSociete(QLineEdit* categorie) {
  auto* societe = new QGroupBox(QStringLiteral("Société"), this);
  auto* formeSoc = new QFormLayout(societe);
  // Must come before AvecDeroulante, which creates the row under the box's current parent.
  categorie->setParent(societe);
  // This box comes from outside and does not pass through AjouterLigne, so its registration is
  // repeated by hand: column list, box table and edit signal. Without the first two, Remplir and
  // Modifications would not see the category.
  m_colonnes << QStringLiteral("Categorie");
  m_boites.insert(QStringLiteral("Categorie"), categorie);
  connect(categorie, &QLineEdit::textEdited, this, &CarteSociete::Modifiee);
  QToolButton* imageCategorie = ImageDeroulante(0, societe);
  RelierDeroulante(0, imageCategorie);
  formeSoc->addRow(QStringLiteral("Catégorie"), AvecDeroulante(categorie, imageCategorie));
  QToolButton* imageContact = ImageDeroulante(1, societe);
  RelierDeroulante(1, imageContact);
  formeSoc->addRow(QStringLiteral("Contact principal"), AvecDeroulante(AjouterLigne(QStringLiteral("NomContact")), imageContact));
  QToolButton* imageStatut = ImageDeroulante(5, societe);
  RelierDeroulante(5, imageStatut);
  formeSoc->addRow(QStringLiteral("Statut juridique"),
                   AvecDeroulante(AjouterLigne(QStringLiteral("StatutJuridique")), imageStatut));
  formeSoc->addRow(QStringLiteral("Siret"), AjouterLigne(QStringLiteral("Siret")));
  formeSoc->addRow(QStringLiteral("Code APE"), AjouterLigne(QStringLiteral("APE")));
  formeSoc->addRow(QStringLiteral("Effectif"), AjouterLigne(QStringLiteral("Effectif")));
  formeSoc->addRow(QStringLiteral("Chiffre d'affaires"), AjouterLigne(QStringLiteral("CA")));
  formeSoc->addRow(QStringLiteral("Maison mère"), AjouterLigne(QStringLiteral("MaisonMere")));
  formeSoc->addRow(QStringLiteral("Date de création"), AjouterLigne(QStringLiteral("DateCreation")));
  formeSoc->addRow(QStringLiteral("Client depuis le"), AjouterLigne(QStringLiteral("DateClient")));
  formeSoc->addRow(QStringLiteral("Adresse IP"), AjouterLigne(QStringLiteral("IP")));

  return societe;
}

QGroupBox* CarteSociete::CadreAutres() {
  auto* autres = new QGroupBox(QStringLiteral("Champs personnalisés"), this);
  autres->setObjectName(QStringLiteral("CadreAutres"));
  auto* formeAutres = new QFormLayout(autres);
  for (int i = 0; i < 6; ++i) {
    auto* libelle = new QLabel(i == 0 ? QStringLiteral("Domaine d'activité") : QStringLiteral("Personnalisable"), autres);
    libelle->setObjectName(QStringLiteral("LabelFree") + QString::number(i));
    // The settings' label as written: "<i>Origine</i>" is no markup.
    libelle->setTextFormat(Qt::PlainText);
    // Kept so that the captions can be changed after the card is built.
    m_labelsFree << libelle;
    // Labels count from 0 and columns from 1: LabelFree0 stands beside Free1, and LabelFree5
    // beside Free6.
    QLineEdit* champ = AjouterLigne(QStringLiteral("Free") + QString::number(i + 1));
    if (i == 0) {
      QToolButton* imageActivite = ImageDeroulante(9, autres);
      RelierDeroulante(9, imageActivite);
      formeAutres->addRow(libelle, AvecDeroulante(champ, imageActivite));
    } else {
      formeAutres->addRow(libelle, champ);
    }
  }
  QToolButton* imageProprietaire = ImageDeroulante(6, autres);
  RelierDeroulante(6, imageProprietaire);
  formeAutres->addRow(QStringLiteral("Propriétaire"),
                      AvecDeroulante(AjouterLigne(QStringLiteral("Proprietaire")), imageProprietaire));

  return autres;
}

QGroupBox* CarteSociete::CadreLiens() {
  auto* liens = new QGroupBox(QStringLiteral("Liens Internet"), this);
  liens->setObjectName(QStringLiteral("CadreLiens"));
  auto* dispoLiens = new QVBoxLayout(liens);
  m_liens->setObjectName(QStringLiteral("ListeLiens"));
  m_liens->setMaximumHeight(80);
  dispoLiens->addWidget(m_liens);
  // The list shows titles; the link to open travels in the entry's UserRole data, where
  // AfficherLiens puts it.
  connect(m_liens, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* entree) { Q_EMIT OuvrirLien(entree->data(Qt::UserRole).toString()); });
  return liens;
}

void CarteSociete::AjouterRemarques(QVBoxLayout& disposition) {
  m_remarques->setObjectName(QStringLiteral("Remarques"));
  m_remarques->setPlaceholderText(QStringLiteral("Remarques"));
  m_remarques->setMaximumHeight(54);
  m_colonnes << QStringLiteral("Remarques");
  m_boites.insert(QStringLiteral("Remarques"), m_remarques);
  // Unlike textEdited on the line boxes, textChanged also fires when the program sets the text.
  // The focus test keeps a fill by Remplir or Vider from counting as typing while the cursor is
  // elsewhere.
  connect(m_remarques, &QPlainTextEdit::textChanged, this, [this] {
    if (m_remarques->hasFocus()) Q_EMIT Modifiee();
  });
  disposition.addWidget(m_remarques);

}

// The returned layout has no parent yet; the constructor's addLayout gives it one. The buttons
// themselves already belong to the card.
QHBoxLayout* CarteSociete::BarreBoutons() {
  auto* boutons = new QHBoxLayout;
  auto* valider = new QPushButton(QStringLiteral("Enregistrer"), this);
  valider->setObjectName(QStringLiteral("Valider"));
  auto* nouveau = new QPushButton(QStringLiteral("Nouveau"), this);
  nouveau->setObjectName(QStringLiteral("NouveauProspect"));
  auto* nouveauContact = new QPushButton(QStringLiteral("Nouveau contact"), this);
  nouveauContact->setObjectName(QStringLiteral("NouveauContact"));
  connect(valider, &QPushButton::clicked, this, &CarteSociete::Enregistrer);
  connect(nouveau, &QPushButton::clicked, this, &CarteSociete::Nouveau);
  connect(nouveauContact, &QPushButton::clicked, this, &CarteSociete::NouveauContact);
  boutons->addWidget(new QLabel(QStringLiteral("<b>Contacts</b>"), this));
  auto* organigramme = new QToolButton(this);
  organigramme->setObjectName(QStringLiteral("ImageOrganigramme"));
  organigramme->setText(QStringLiteral("Organigramme"));
  organigramme->setAutoRaise(true);
  connect(organigramme, &QToolButton::clicked, this, &CarteSociete::Organigramme);
  auto* deco = new QLabel(this);
  deco->setObjectName(QStringLiteral("ImageDeco0"));
  deco->setVisible(false);
  // ReinitBoutons goes through this list, so a button added to the bar must be added here too if
  // its look is to be reset.
  m_barreBoutons = {organigramme, nouveauContact, nouveau, valider};
  boutons->addWidget(organigramme);
  boutons->addStretch(1);
  boutons->addWidget(nouveauContact);
  boutons->addWidget(nouveau);
  boutons->addWidget(valider);

  return boutons;
}

// Puts the bar's buttons back to their resting look. Qt normally clears the hover mark when the
// mouse leaves a button, so one that misses that event would stay highlighted. setDown(false)
// emits no click, and update() is needed because changing the attribute does not repaint.
void CarteSociete::ReinitBoutons() {
  for (QAbstractButton* bouton : std::as_const(m_barreBoutons)) {
    bouton->setDown(false);
    bouton->setAttribute(Qt::WA_UnderMouse, false);
    bouton->update();
  }
}

void CarteSociete::AjouterContacts(QVBoxLayout& disposition) {
  m_contacts->setObjectName(QStringLiteral("CadreContacts"));
  m_grilleContacts->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  m_grilleContacts->setSpacing(6);
  auto* defilement = new QScrollArea(this);
  // The scroll area stretches the contact panel to its own size, but not below the panel's minimum
  // height. AfficherContacts sets that minimum, and this is what makes the scroll bar appear.
  defilement->setWidgetResizable(true);
  defilement->setWidget(m_contacts);
  disposition.addWidget(defilement, 1);

}

// The panel of a contact card's actions, hidden above the cards until a card is chosen.
void CarteSociete::PreparerBoutonsContact() {
  m_frameBoutons->setObjectName(QStringLiteral("FrameBoutons"));
  m_frameBoutons->setFrameShape(QFrame::StyledPanel);
  auto* dispoBoutons = new QVBoxLayout(m_frameBoutons);
  dispoBoutons->setContentsMargins(2, 2, 2, 2);
  auto* fiche = new QPushButton(QStringLiteral("Fiche"), m_frameBoutons);
  fiche->setObjectName(QStringLiteral("BoutonFiche"));
  auto* appeler = new QPushButton(QStringLiteral("Appeler"), m_frameBoutons);
  appeler->setObjectName(QStringLiteral("BoutonAppeler"));
  dispoBoutons->addWidget(fiche);
  dispoBoutons->addWidget(appeler);
  // The panel sits in no layout, because it floats over the cards, so it has to be given its size
  // here.
  m_frameBoutons->adjustSize();
  // Put out of sight by a negative position and not by hide(), so ChoisirCarte only has to move it
  // to show it.
  m_frameBoutons->move(0, Twips::VersPixels(-2000));
  // The chosen card is read at the moment of the click, so this one connection serves whichever
  // card the panel lies on.
  connect(fiche, &QPushButton::clicked, this, [this] { Q_EMIT ContactOuvert(m_carteChoisie); });
  connect(appeler, &QPushButton::clicked, this, &CarteSociete::AppelerContact);
}

// Makes a box and registers it, using the column name as object name and as key. Names must be
// unique: a second box of the same name would replace the first in m_boites while the column stood
// twice in m_colonnes. textEdited reacts to the user's typing only, so DefinirTexte does not raise
// Modifiee. The caller must place the box in a layout.
QLineEdit* CarteSociete::AjouterLigne(const QString& colonne) {
  auto* boite = new QLineEdit(this);
  boite->setObjectName(colonne);
  m_colonnes << colonne;
  m_boites.insert(colonne, boite);
  connect(boite, &QLineEdit::textEdited, this, &CarteSociete::Modifiee);
  return boite;
}

// Ignores case, so the column may be spelled differently from the card's own name for it. An
// unknown column gives null, which callers must expect.
QWidget* CarteSociete::Boite(const QString& colonne) const {
  for (auto it = m_boites.cbegin(); it != m_boites.cend(); ++it)
    if (it.key().compare(colonne, Qt::CaseInsensitive) == 0) return it.value();
  return nullptr;
}

// Climbs from the box to the first ancestor that is a labelled field of a form. "CP" and "Ville"
// share a row, so both give "CP / Ville". "Adresse2" has no label and "Remarques" is in no form,
// so these fall back to the column name, as does an unknown column.
QString CarteSociete::Libelle(const QString& colonne) const {
  for (QWidget* w = Boite(colonne); w && w != this; w = w->parentWidget()) {
    auto* forme = w->parentWidget() ? qobject_cast<QFormLayout*>(w->parentWidget()->layout()) : nullptr;
    auto* libelle = forme ? qobject_cast<QLabel*>(forme->labelForField(w)) : nullptr;
    if (libelle && !libelle->text().isEmpty()) return libelle->text();
  }
  return colonne;
}

// An unknown column gives an empty text, the same as an empty box.
QString CarteSociete::Texte(const QString& colonne) const {
  QWidget* boite = Boite(colonne);
  if (auto* ligne = qobject_cast<QLineEdit*>(boite)) return ligne->text();
  if (auto* texte = qobject_cast<QPlainTextEdit*>(boite)) return texte->toPlainText();
  return QString();
}

void CarteSociete::DefinirTexte(const QString& colonne, const QString& texte) {
  QWidget* boite = Boite(colonne);
  if (auto* ligne = qobject_cast<QLineEdit*>(boite)) {
    ligne->setText(texte);
    // setText leaves the cursor at the end, which would show the tail of a text longer than its
    // box; going back to 0 shows its start.
    ligne->setCursorPosition(0);
  } else if (auto* multiple = qobject_cast<QPlainTextEdit*>(boite)) {
    multiple->setPlainText(texte);
  }
}

// Shows one record. A column the record does not have empties its box, so nothing remains of the
// company shown before. Contacts and links are not touched here; they have their own methods.
void CarteSociete::Remplir(const Enregistrements& ligne) {
  m_montre.clear();
  for (const QString& colonne : std::as_const(m_colonnes)) {
    const QString texte = ligne.IndexChamp(colonne) >= 0 ? TexteAffiche(ligne.Champ(colonne)) : QString();
    DefinirTexte(colonne, texte);
    // Read back from the box and not copied from texte, because a widget can return a slightly
    // different text: the remarks box gives a non-breaking space back as a plain one. Comparing
    // with the original would then report a change nobody made.
    m_montre.insert(colonne, Texte(colonne));
  }
  AfficherResume();
}

// Empties the boxes and the reference texts together, so Modifications returns an empty list right
// after and a new company starts with no changes.
void CarteSociete::Vider() {
  m_montre.clear();
  for (const QString& colonne : std::as_const(m_colonnes)) DefinirTexte(colonne, QString());
  for (const QString& colonne : std::as_const(m_colonnes)) m_montre.insert(colonne, QString());
  m_numContact->clear();
  AfficherContacts({});
  AfficherResume();
}

// Lists the changed boxes in the order they were registered. The texts are as displayed, with
// dates such as 15/03/2004 and decimal commas, so a caller that stores them has to convert them. A
// box emptied by the user comes back with an empty text.
QList<QPair<QString, QString>> CarteSociete::Modifications() const {
  QList<QPair<QString, QString>> modifications;
  for (const QString& colonne : std::as_const(m_colonnes)) {
    const QString texte = Texte(colonne);
    if (texte != m_montre.value(colonne)) modifications.append({colonne, texte});
  }
  return modifications;
}

// Belongs after a successful save: from here on the current texts count as unchanged, so calling
// it earlier would drop the pending changes from Modifications.
void CarteSociete::Confirmer() {
  for (const QString& colonne : std::as_const(m_colonnes)) m_montre.insert(colonne, Texte(colonne));
  AfficherResume();
}

// Composes the summary from the boxes and not from the record, so after Confirmer it shows what
// was typed. Empty parts are left out together with their separator: a phone and a site without an
// e-mail give two items and one dot.
void CarteSociete::AfficherResume() {
  m_resume[0]->setText(Texte(QStringLiteral("RaisonSociale")));
  QStringList joindre;
  for (const char* colonne : {"Telephone", "Email", "SiteWeb"})
    if (!Texte(QString::fromLatin1(colonne)).isEmpty()) joindre << Texte(QString::fromLatin1(colonne));
  m_resume[1]->setText(joindre.join(QStringLiteral("  ·  ")));
  QStringList adresse;
  for (const char* colonne : {"Adresse1", "Adresse2"})
    if (!Texte(QString::fromLatin1(colonne)).isEmpty()) adresse << Texte(QString::fromLatin1(colonne));
  // Trimming removes the joining space when the postcode or the town is missing; with both missing
  // the text is empty and adds no line.
  const QString ville = QString(Texte(QStringLiteral("CP")) + u' ' + Texte(QStringLiteral("Ville"))).trimmed();
  if (!ville.isEmpty()) adresse << ville;
  if (!Texte(QStringLiteral("Pays")).isEmpty()) adresse << Texte(QStringLiteral("Pays"));
  m_resume[2]->setText(adresse.join(u'\n'));
  // The summary lines are what other screens (the call dialog) show of the
  // company on display.
  for (const QLabel* ligne : m_resume) Contexte::Societe().DefinirLibelle(ligne->objectName(), ligne->text());
}

// Replaces all the cards. The action panel is their sibling and not their child, so it survives
// the deletion and only has to be moved away. The choice is reset because an old index would point
// to another contact in the new list.
void CarteSociete::AfficherContacts(const QList<ContactCarte>& contacts) {
  m_frameBoutons->move(0, Twips::VersPixels(-2000));
  // Deleting a card also takes it out of the grid, so its cell is free for the new ones.
  for (QFrame* carte : std::as_const(m_cartes)) delete carte;
  m_cartes.clear();
  m_carteChoisie = -1;
  m_numCarte->clear();
  // Same order as m_cartes, so one index serves for both a card and its contact.
  m_contactsMontres = contacts;
  const QSize taille(Twips::VersPixels(kLargeurVCard), Twips::VersPixels(kHauteurVCard));
  for (int i = 0; i < contacts.size(); ++i) {
    const QString n = QString::number(i);
    auto* carte = new QFrame(m_contacts);
    carte->setObjectName(QStringLiteral("ImageVCard") + n);
    carte->setFrameShape(QFrame::StyledPanel);
    carte->setAutoFillBackground(true);
    carte->setBackgroundRole(QPalette::Base);
    carte->setFixedSize(taille);
    auto* dispo = new QVBoxLayout(carte);
    auto* nom = new QLabel(contacts[i].NomAffiche(), carte);
    nom->setObjectName(QStringLiteral("NomVcard") + n);
    QFont gras = nom->font();
    gras.setBold(true);
    nom->setFont(gras);
    auto* detail = new QLabel(contacts[i].Detail(), carte);
    detail->setObjectName(QStringLiteral("DetailVCard") + n);
    detail->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    dispo->addWidget(nom);
    dispo->addWidget(detail, 1);
    // The filter is on the card alone: labels with plain text ignore mouse presses, and Qt passes
    // these up to the card.
    carte->installEventFilter(this);
    // Fills row by row: contact 4 goes to row 1, column 1, both counted from 0.
    m_grilleContacts->addWidget(carte, i / kCartesParLigne, i % kCartesParLigne);
    m_cartes << carte;
  }
  // Rounds up to whole rows: 7 contacts give (7 + 2) / 3 = 3, and none gives 0.
  const int lignes = (int(contacts.size()) + kCartesParLigne - 1) / kCartesParLigne;
  const QMargins marges = m_grilleContacts->contentsMargins();
  m_contacts->setMinimumHeight(lignes * (taille.height() + m_grilleContacts->spacing()) + marges.top() + marges.bottom());
  // Cards created after the panel lie above it, so it has to be brought back to the front.
  m_frameBoutons->raise();
}

void CarteSociete::AfficherLiens(const QList<QPair<QString, QString>>& liens) {
  m_liens->clear();
  for (const auto& [titre, lien] : liens) {
    // Giving the list as parent adds the entry to it and makes the list its owner; clear() deletes
    // it at the next fill.
    auto* entree = new QListWidgetItem(titre, m_liens);
    entree->setData(Qt::UserRole, lien);
    entree->setToolTip(lien);
  }
}

// Marks a card and lays the action panel on it. An index out of range is ignored and leaves the
// earlier choice as it was. The grid must already have placed the cards, since the panel's
// position comes from the card's geometry.
void CarteSociete::ChoisirCarte(int index) {
  if (index < 0 || index >= m_cartes.size()) return;
  m_carteChoisie = index;
  m_numCarte->setText(QString::number(index));
  for (int i = 0; i < m_cartes.size(); ++i) m_cartes[i]->setFrameShadow(i == index ? QFrame::Sunken : QFrame::Plain);
  const QRect cadre = m_cartes[index]->geometry();
  // Card and panel have the same parent, so the coordinates need no conversion. The panel goes to
  // the top right corner, 4 pixels in: a right edge at 251 and a panel 80 wide give x = 167.
  m_frameBoutons->move(cadre.right() - m_frameBoutons->width() - 4, cadre.top() + 4);
  m_frameBoutons->raise();
}

bool CarteSociete::eventFilter(QObject* objet, QEvent* evenement) {
  // An object that is not a frame casts to null and is not found in the list, so its events go on
  // to the base class.
  const auto index = m_cartes.indexOf(qobject_cast<QFrame*>(objet));
  if (index >= 0 && evenement->type() == QEvent::MouseButtonPress) {
    ChoisirCarte(int(index));
    Q_EMIT ContactChoisi(int(index));
    return true;
  }
  // Qt sends the first press of a double click as an ordinary press, so the card has already been
  // chosen when this signal goes out.
  if (index >= 0 && evenement->type() == QEvent::MouseButtonDblClick) {
    Q_EMIT ContactOuvert(int(index));
    return true;
  }
  return QFrame::eventFilter(objet, evenement);
}
