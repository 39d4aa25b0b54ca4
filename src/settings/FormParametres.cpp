/*
 * Builds and runs the settings dialog: a column of page labels beside a stack of 22 page frames,
 * with a close and an apply button. BoiteChamp creates the boxes named in the field table and
 * keeps them in m_boites; CopierVersBoites fills them from the parameter holders, and an apply
 * writes them back through CopierVersPorteurs before EnregistrerParametres stores them. Clicks and
 * keys on labels arrive through eventFilter, which picks the handler by object name. Page changes
 * go through SelectionnerPage, which asks DroitsPages first. The pages must be built before Ouvrir
 * fills them.
 */
#include "settings/FormParametres.h"

#include "core/BaseDonnees.h"
#include "core/ContexteEcrans.h"
#include "core/Droits.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Lanceur.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/Notificateur.h"
#include "core/OutilsFenetres.h"
#include "core/Parametres.h"
#include "core/Principale.h"
#include "core/Version.h"
#include "mail/ReglagesEnvoi.h"
#include "companies/NomsSocietes.h"
#include "agenda/NomsAgenda.h"
#include "sales/NomsVentes.h"
#include "platform/Twips.h"
#include "settings/ChampsParametres.h"
#include "settings/ConsoleSql.h"
#include "settings/DroitsPages.h"
#include "settings/LiensInternet.h"
#include "settings/NomsParametres.h"
#include "settings/PagesIdentite.h"
#include "settings/IdentifiantSynchro.h"
#include "settings/ReaffecterActions.h"
#include "settings/ServeurAgenda.h"
#include "settings/Utilisateurs.h"
#include "sync/ChoixOutlook.h"
#include "templates/EnvoiImageFtp.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextStream>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {

namespace N = NomsParametres::FormParametres;

const QString kEnregistrees = QStringLiteral("Modifications enregistrées");
const QString kSmtpRequis = QStringLiteral("Vous devez configurer le serveur SMTP.");
const QString kRelancer = QStringLiteral(
    "Pour que le changement d'utilisateur prenne effet, vous devez relancer l'application. Pour réaffecter les "
    "actions et éléments, aller dans Paramètres > actions programmées");
const QString kTlsEnClair = QStringLiteral("Le mot de passe sera transmis en clair.");
// The label colour of a page the user may not open.
const QColor kGris(0x80, 0x80, 0x80);

// The pages whose label the column shows, top to bottom.
constexpr int kPagesAffichees[] = {0, 1, 5, 7, 8, 9, 10, 13, 14, 15, 16, 20, 11};
// The pages that have a label, shown or hidden.
bool APourLibelle(int page) {
  // Pages 2, 3, 6 and 12 pass this test but are not in kPagesAffichees: their labels are created
  // and stay hidden, yet still make SelectionnerPage set the title. For the pages excluded here no
  // label is made, hence the null tests on m_libelles.
  return !(page == 4 || page == 17 || page == 18 || page == 19 || page == 21);
}

// Pending events, user input included, are handled before this returns, so other handlers of the
// dialog can run in the middle of the caller.
void Pomper() { QApplication::processEvents(); }



QLabel* Titre(const QString& texte, QWidget* parent) {
  auto* titre = new QLabel(texte, parent);
  QFont police = titre->font();
  police.setBold(true);
  titre->setFont(police);
  return titre;
}

// The label does nothing on a click by itself: the caller installs the event filter on it, and
// ActiverLien must know the object name given here.
QLabel* Lien(const QString& nom, const QString& texte, QWidget* parent) {
  auto* lien = new QLabel(texte, parent);
  lien->setObjectName(nom);
  lien->setCursor(Qt::PointingHandCursor);
  lien->setStyleSheet(QStringLiteral("QLabel { color: #0000C0; text-decoration: underline; }"));
  // Has to come after setStyleSheet: it appends its focus rule to the sheet already there, and a
  // later setStyleSheet would replace both.
  FormParametres::RendreAtteignable(lien);
  return lien;
}

QPushButton* Bouton(const QString& nom, const QString& texte, QWidget* parent) {
  auto* bouton = new QPushButton(texte, parent);
  bouton->setObjectName(nom);
  return bouton;
}

QLineEdit* Boite(const QString& nom, QWidget* parent) {
  auto* boite = new QLineEdit(parent);
  boite->setObjectName(nom);
  return boite;
}

// The text of a box of the field table, whatever its kind.
QString TexteBoite(const QWidget* boite) {
  // A null pointer or another kind of box, such as a check box, fails both casts and gives an
  // empty string, so callers may pass the result of a failed lookup.
  if (auto* ligne = qobject_cast<const QLineEdit*>(boite)) return ligne->text();
  if (auto* zone = qobject_cast<const QPlainTextEdit*>(boite)) return zone->toPlainText();
  return QString();
}

// Writes the text only when it differs, since setting it again would move the cursor and, in the
// multi-line box, drop the undo history. The modified flag is cleared in both cases: after this
// call the box counts as untouched by the user.
void DefinirTexteBoite(QWidget* boite, const QString& texte) {
  if (auto* ligne = qobject_cast<QLineEdit*>(boite)) {
    if (ligne->text() != texte) ligne->setText(texte);
    ligne->setModified(false);
  } else if (auto* zone = qobject_cast<QPlainTextEdit*>(boite)) {
    if (zone->toPlainText() != texte) zone->setPlainText(texte);
    zone->document()->setModified(false);
  }
}

// Relies on Qt's own flag, which typing sets and a setText from code clears. Check boxes have no
// such flag and answer false here; m_touchees keeps track of them instead.
bool BoiteModifiee(const QWidget* boite) {
  if (auto* ligne = qobject_cast<const QLineEdit*>(boite)) return ligne->isModified();
  if (auto* zone = qobject_cast<const QPlainTextEdit*>(boite)) return zone->document()->isModified();
  return false;
}

}  // namespace

FormParametres::FormParametres(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Paramètres et préférences"));
  auto* disposition = new QVBoxLayout(this);
  auto* milieu = new QHBoxLayout;
  auto* colonne = new QWidget(this);
  colonne->setObjectName(QStringLiteral("ColonnePages"));
  ConstruireColonne(colonne);
  milieu->addWidget(colonne);
  auto* droite = new QVBoxLayout;
  m_titre = Titre(QStringLiteral("Identité société"), this);
  m_titre->setObjectName(QStringLiteral("TitreParam"));
  QFont police = m_titre->font();
  police.setPointSizeF(police.pointSizeF() * 1.4);
  m_titre->setFont(police);
  // A label has no double click signal, so the title's double click is caught in eventFilter.
  m_titre->installEventFilter(this);
  droite->addWidget(m_titre);
  m_pages = new QStackedWidget(this);
  droite->addWidget(m_pages, 1);
  milieu->addLayout(droite, 1);
  disposition->addLayout(milieu, 1);
  auto* bas = new QHBoxLayout;
  bas->addStretch(1);
  QPushButton* fermer = Bouton(QStringLiteral("BoutonDNL1"), QStringLiteral("Fermer"), this);
  QPushButton* appliquer = Bouton(QStringLiteral("BoutonDNL2"), QStringLiteral("Appliquer les modifications"), this);
  connect(fermer, &QPushButton::clicked, this, &FormParametres::BoutonDNL1_Click);
  connect(appliquer, &QPushButton::clicked, this, &FormParametres::BoutonDNL2_Click);
  bas->addWidget(fermer);
  bas->addWidget(appliquer);
  disposition->addLayout(bas);
  // Ouvrir reads members set by these builders (m_version, m_finDeci, m_monNom and others) without
  // testing them for null, so every page has to exist before it runs.
  ConstruirePages();
  resize(Twips::VersPixels(11500), Twips::VersPixels(8200));
  Fenetres::CentrerSurPrincipaleALOuverture(this);
  Ouvrir();
  // A save elsewhere (the SMTP check, the POP3 probe, the user's address
  // asked for at a send) changes what the untouched boxes show.
  connect(&Notificateur::Instance(), &Notificateur::ParametresModifies, this, &FormParametres::RelireParametres);
}

// Places the labels by hand instead of with a layout: the first shown one at 300 twips, then one
// every 380. Page 5, third in kPagesAffichees, thus lands near 300 + 2 x 380 = 1060 twips.
void FormParametres::ConstruireColonne(QWidget* colonne) {
  colonne->setFixedWidth(Twips::VersPixels(2600));
  colonne->setStyleSheet(QStringLiteral("#ColonnePages { background: #E8EEF7; }"));
  m_marqueur = new QLabel(QStringLiteral("►"), colonne);
  m_marqueur->setObjectName(QStringLiteral("ImageSel"));
  m_marqueur->setStyleSheet(QStringLiteral("color: #2060C0;"));
  int haut = Twips::VersPixels(300);
  for (int page = 0; page < NombrePages; ++page) {
    if (!APourLibelle(page)) continue;
    auto* libelle = new QLabel(LibellePage(page), colonne);
    // The page number travels in the object name: eventFilter reads it back from the tenth
    // character on, after the nine letters of "Parametre". Changing the prefix means changing each
    // mid(9).
    libelle->setObjectName(QStringLiteral("Parametre%1").arg(page));
    // Without tracking, Qt sends move events only while a button is held, and the marker could not
    // follow the mouse.
    libelle->setMouseTracking(true);
    libelle->installEventFilter(this);
    RendreAtteignable(libelle);
    // Hidden first; the second loop shows those listed in kPagesAffichees, and the rest stay
    // hidden.
    libelle->hide();
    m_libelles[page] = libelle;
  }
  // Each label takes the column's whole width: the row is clickable, not
  // only its text.
  const int largeurLibelle = colonne->width() - Twips::VersPixels(300 + 60);
  for (const int page : kPagesAffichees) {
    QLabel* libelle = m_libelles[page];
    libelle->move(Twips::VersPixels(300), haut);
    libelle->resize(largeurLibelle, libelle->sizeHint().height());
    libelle->show();
    haut += Twips::VersPixels(380);
  }
  m_marqueur->move(Twips::VersPixels(60), m_libelles[0]->y());
}

// Adds one frame for each number in rising order, so that a page's index in the stack equals its
// number; SelectionnerPage passes the number straight to setCurrentIndex. Skipping a page would
// shift the ones after it. Pages 2, 6, 17 and 18 take the default branch.
void FormParametres::ConstruirePages() {
  for (int page = 0; page < NombrePages; ++page) {
    QWidget* cadre = nullptr;
    switch (page) {
      case 0: cadre = ConstruirePage0(); break;
      case 1: cadre = ConstruirePage1(); break;
      case 3: cadre = ConstruirePage3(); break;
      case 4: cadre = ConstruirePage4(); break;
      case 5: cadre = ConstruirePage5(); break;
      case 7: cadre = ConstruirePage7(); break;
      case 8: cadre = ConstruirePage8(); break;
      case 9: cadre = ConstruirePage9(); break;
      case 10: cadre = ConstruirePage10(); break;
      case 13: cadre = ConstruirePage13(); break;
      case 14: cadre = ConstruirePage14(); break;
      case 19: cadre = ConstruirePage19(); break;
      case 20: cadre = ConstruirePage20(); break;
      case 21: cadre = ConstruirePage21(); break;
      case 11: cadre = ConstruirePage11(); break;
      case 12: cadre = ConstruirePage12(); break;
      case 15: cadre = ConstruirePage15(); break;
      case 16: cadre = ConstruirePage16(); break;
      default: cadre = PageDesChamps(page); break;
    }
    // eventFilter recognises the frame by this prefix of ten letters and takes the number after
    // it.
    cadre->setObjectName(QStringLiteral("FrameParam%1").arg(page));
    cadre->setMouseTracking(true);
    cadre->installEventFilter(this);
    m_cadres[page] = cadre;
    m_pages->addWidget(cadre);
  }
}

// Creates the box of one field of the table and records it in m_boites under the field's name,
// which is how the copying functions find it. The name must exist in the table, and each name
// should be built once: a second box would replace the first in the map and leave that one on
// screen without a link to its holder.
QWidget* FormParametres::BoiteChamp(const char* nom, QWidget* parent) {
  const ChampDialogue* champ = ChampsParametres::Chercher(QString::fromLatin1(nom));
  Q_ASSERT(champ);
  QWidget* boite = nullptr;
  if (champ->genre == GenreChamp::Coche) {
    auto* coche = new QCheckBox(QString::fromUtf8(champ->libelle), parent);
    // The clicked signal comes from the user, not from setChecked, so filling the boxes from the
    // holders does not mark them as touched.
    connect(coche, &QCheckBox::clicked, this, [this, coche] { m_touchees.insert(coche); });
    boite = coche;
  } else if (qstrcmp(nom, "MaSignature") == 0) {
    boite = new QPlainTextEdit(parent);
  } else {
    auto* ligne = new QLineEdit(parent);
    if (champ->masque) ligne->setEchoMode(QLineEdit::Password);
    boite = ligne;
  }
  boite->setObjectName(QString::fromLatin1(nom));
  m_boites.insert(QString::fromLatin1(nom), boite);
  return boite;
}

// A page not built here yet: its fields of the table, one per row.
QWidget* FormParametres::PageDesChamps(int page) {
  // Created without a parent; the stack takes ownership when ConstruirePages adds it. The other
  // page builders do the same.
  auto* cadre = new QWidget;
  auto* formulaire = new QFormLayout(cadre);
  for (const ChampDialogue& champ : ChampsParametres::Table()) {
    if (champ.page != page) continue;
    QWidget* boite = BoiteChamp(champ.nom, cadre);
    // A check box carries its own label, so its row has no caption on the left.
    if (champ.genre == GenreChamp::Coche)
      formulaire->addRow(boite);
    else
      formulaire->addRow(QString::fromUtf8(champ.libelle), boite);
  }
  return cadre;
}

QWidget* FormParametres::ConstruirePage0() {
  auto* cadre = new QWidget;
  auto* colonnes = new QHBoxLayout(cadre);
  auto* gauche = new QVBoxLayout;
  auto* droite = new QVBoxLayout;
  colonnes->addLayout(gauche, 1);
  colonnes->addLayout(droite, 1);
  // Builds one titled group from field names and returns its form, so that the caller can add rows
  // that are not in the table, as done below for the decimals and the warning. The name "CP" also
  // creates "Ville" on the same row, so "Ville" must not be listed as well.
  auto ajouterGroupe = [&](QVBoxLayout* colonne, const QString& titre, std::initializer_list<const char*> noms) {
    auto* groupe = new QGroupBox(titre, cadre);
    auto* formulaire = new QFormLayout(groupe);
    for (const char* nom : noms) {
      QWidget* boite = BoiteChamp(nom, groupe);
      const QString libelle = QString::fromUtf8(ChampsParametres::Chercher(QString::fromLatin1(nom))->libelle);
      if (qobject_cast<QCheckBox*>(boite))
        formulaire->addRow(boite);
      else if (qstrcmp(nom, "CP") == 0) {
        // The postcode and the town share one row.
        auto* ligne = new QHBoxLayout;
        boite->setMaximumWidth(Twips::VersPixels(1000));
        ligne->addWidget(boite);
        ligne->addWidget(BoiteChamp("Ville", groupe), 1);
        formulaire->addRow(libelle, ligne);
      } else
        formulaire->addRow(libelle, boite);
    }
    colonne->addWidget(groupe);
    return formulaire;
  };
  ajouterGroupe(gauche, QStringLiteral("Informations Identitaires"),
                {"RaisonSociale", "Adresse1", "Adresse2", "CP", "Telephone", "Fax", "Siret", "Naf"});
  ajouterGroupe(gauche, QStringLiteral("Internet"), {"SiteWeb", "EmailSociete"});
  QFormLayout* financier =
      ajouterGroupe(droite, QStringLiteral("Paramètres financiers"), {"TVA", "Devise", "PremierMois"});
  m_finDeci = Boite(QStringLiteral("FinDeci"), cadre);
  financier->addRow(QStringLiteral("Nombre de décimal sur élément financier"), m_finDeci);
  // The number of decimals takes effect while typing, without waiting for an apply. A text that
  // Decimales does not accept gives no value and leaves Principale::FinDeci as it was.
  connect(m_finDeci, &QLineEdit::textChanged, this, [](const QString& texte) {
    if (const std::optional<int> decimales = PagesIdentite::Decimales(texte)) Principale::FinDeci = *decimales;
  });
  auto* detail = new QLabel(QStringLiteral("Autres informations de facturation : TVA Intracommunautaire"), cadre);
  detail->setWordWrap(true);
  financier->addRow(detail);
  financier->addRow(BoiteChamp("Detail", cadre));
  QFormLayout* images = ajouterGroupe(droite, QStringLiteral("Hébergement des images"),
                                      {"FtpImagesHote", "FtpImagesCompte", "FtpImagesMotDePasse", "FtpImagesAdresse",
                                       "FtpImagesTls", "FtpImagesAutorites"});
  m_avertissementTls = new QLabel(kTlsEnClair, cadre);
  m_avertissementTls->setObjectName(QStringLiteral("AvertissementTls"));
  m_avertissementTls->setStyleSheet(QStringLiteral("color: #A00000;"));
  images->addRow(GarderLaPlace(m_avertissementTls));
  // Uses toggled and not clicked, so that the warning also follows a change made by
  // CopierVersBoites. The check box must already be in m_boites, which the group just above sees
  // to.
  connect(static_cast<QCheckBox*>(m_boites.value(QStringLiteral("FtpImagesTls"))), &QCheckBox::toggled, this,
          &FormParametres::AfficherAvertissementTls);
  gauche->addStretch(1);
  droite->addStretch(1);
  return cadre;
}

void FormParametres::AfficherAvertissementTls() {
  const auto* tls = static_cast<QCheckBox*>(m_boites.value(QStringLiteral("FtpImagesTls")));
  m_avertissementTls->setVisible(!tls->isChecked());
}

QWidget* FormParametres::ConstruirePage1() {
  auto* cadre = new QWidget;
  auto* formulaire = new QFormLayout(cadre);
  // These two boxes are made outside the field table: Ouvrir fills them from EtatParametres and
  // the apply writes them back there. They are not in m_boites, so CopierVersBoites never touches
  // them.
  m_monNom = Boite(QStringLiteral("MonNom"), cadre);
  m_monPrenom = Boite(QStringLiteral("MonPrenom"), cadre);
  formulaire->addRow(QStringLiteral("Mon Nom"), m_monNom);
  formulaire->addRow(QStringLiteral("Mon Prénom"), m_monPrenom);
  formulaire->addRow(QStringLiteral("Nom d'usage/ Nom d'utilisateur"), BoiteChamp("Utilisateur", cadre));
  formulaire->addRow(QStringLiteral("Adresse Email personnelle"), BoiteChamp("MonEmail", cadre));
  formulaire->addRow(QStringLiteral("Signature personnelle"), BoiteChamp("MaSignature", cadre));
  // Escaped so that the tags are shown as text; otherwise QLabel would take the string for rich
  // text and apply them.
  formulaire->addRow(new QLabel(QStringLiteral("Balises autorisées : <b>, <hr>, <img>, <font>").toHtmlEscaped(), cadre));
  QLabel* logo = Lien(QStringLiteral("InsererLogo"), QStringLiteral("Insérer un logo"), cadre);
  logo->installEventFilter(this);
  formulaire->addRow(logo);
  return cadre;
}

QWidget* FormParametres::ConstruirePage3() {
  auto* cadre = new QWidget;
  auto* grille = new QGridLayout(cadre);
  grille->addWidget(Titre(QStringLiteral("Champs personnalisables        Libellés"), cadre), 0, 0, 1, 2);
  grille->addWidget(Titre(QStringLiteral("Format"), cadre), 0, 2);
  const char* formats[] = {"Chaine de 50", "Chaine de 50", "Chaine de 50", "Chaine de 250", "Numérique", "Numérique"};
  // Field names count from 0 while captions and grid rows count from 1: i = 0 gives LibelleFree0,
  // shown as "Personnalisable 1" on row 1, below the headings.
  for (int i = 0; i < 6; ++i) {
    const QByteArray nom = "LibelleFree" + QByteArray::number(i);
    grille->addWidget(new QLabel(QStringLiteral("Personnalisable %1").arg(i + 1), cadre), i + 1, 0);
    grille->addWidget(BoiteChamp(nom.constData(), cadre), i + 1, 1);
    grille->addWidget(new QLabel(QString::fromUtf8(formats[i]), cadre), i + 1, 2);
  }
  QLabel* liste = Lien(QStringLiteral("ContenuListeFree"), QStringLiteral("Contenu liste déroulante"), cadre);
  liste->installEventFilter(this);
  grille->addWidget(liste, 1, 3);
  grille->setRowStretch(8, 1);
  return cadre;
}

QWidget* FormParametres::ConstruirePage7() {
  auto* cadre = new QWidget;
  auto* colonne = new QVBoxLayout(cadre);
  auto* programmation = new QGroupBox(QStringLiteral("Programmation des actions par saisie simplifiée"), cadre);
  auto* f1 = new QFormLayout(programmation);
  f1->addRow(BoiteChamp("WE", programmation));
  f1->addRow(BoiteChamp("AlerteActions", programmation));
  f1->addRow(BoiteChamp("GererReccurrents", programmation));
  colonne->addWidget(programmation);
  auto* type = new QGroupBox(QStringLiteral("Type d'action personnalisé"), cadre);
  auto* f2 = new QFormLayout(type);
  f2->addRow(QStringLiteral("Si le texte saisi contient le(s) terme(s) suivant(s)"), BoiteChamp("TermesActions", type));
  f2->addRow(new QLabel(QStringLiteral("Si plusieurs termes, les séparer par des virgules"), type));
  f2->addRow(QStringLiteral("Le type d'action s'intitulera"), BoiteChamp("NomActionPerso", type));
  colonne->addWidget(type);
  auto* affichage = new QGroupBox(QStringLiteral("Mode d'affichage des évènements et actions"), cadre);
  auto* f3 = new QFormLayout(affichage);
  QWidget* anteChrono = BoiteChamp("AnteChrono", affichage);
  // Unlike the other boxes of this page, this one also acts at once: the handler stores the value
  // and rearranges the open company window without an apply. BoiteChamp's own clicked connection
  // still marks it as touched.
  connect(static_cast<QCheckBox*>(anteChrono), &QCheckBox::clicked, this, &FormParametres::AnteChrono_MouseUp);
  f3->addRow(anteChrono);
  colonne->addWidget(affichage);
  auto* reaffecter = new QGroupBox(QStringLiteral("Réaffecter des actions et des éléments entre utilisateurs"), cadre);
  auto* ligne = new QHBoxLayout(reaffecter);
  m_util1 = Boite(QStringLiteral("Util1"), reaffecter);
  m_util2 = Boite(QStringLiteral("Util2"), reaffecter);
  QPushButton* ok = Bouton(QStringLiteral("BoutonDNL4"), QStringLiteral("Ok"), reaffecter);
  connect(ok, &QPushButton::clicked, this, &FormParametres::BoutonDNL4_Click);
  ligne->addWidget(new QLabel(QStringLiteral("De"), reaffecter));
  ligne->addWidget(m_util1);
  ligne->addWidget(new QLabel(QStringLiteral("vers"), reaffecter));
  ligne->addWidget(m_util2);
  ligne->addWidget(ok);
  colonne->addWidget(reaffecter);
  colonne->addStretch(1);
  return cadre;
}

// Only the empty widgets are made here: Ouvrir sets the version, and SelectionnerPage reads the
// licence text the first time the page is shown.
QWidget* FormParametres::ConstruirePage11() {
  auto* cadre = new QWidget;
  auto* colonne = new QVBoxLayout(cadre);
  m_version = Titre(QString(), cadre);
  m_version->setObjectName(QStringLiteral("Version"));
  colonne->addWidget(m_version);
  m_contrat = new QPlainTextEdit(cadre);
  m_contrat->setObjectName(QStringLiteral("Contrat"));
  m_contrat->setReadOnly(true);
  colonne->addWidget(m_contrat, 1);
  colonne->addWidget(LienSysteme("Label13", QStringLiteral("Mettre à jour"), cadre));
  return cadre;
}

// The list only feeds the two boxes below it. Valider and Supprimer work on what those boxes
// contain, not on the selected row.
QWidget* FormParametres::ConstruirePage15() {
  auto* cadre = new QWidget;
  auto* colonne = new QVBoxLayout(cadre);
  colonne->addWidget(new QLabel(QStringLiteral("Nom du lien"), cadre));
  m_listeLiens = new QListWidget(cadre);
  m_listeLiens->setObjectName(QStringLiteral("ListeLiens"));
  connect(m_listeLiens, &QListWidget::itemClicked, this, &FormParametres::ListeLiens_Click);
  colonne->addWidget(m_listeLiens, 1);
  auto* actions = new QGroupBox(QStringLiteral("Actions sur les liens Internet"), cadre);
  auto* grille = new QGridLayout(actions);
  grille->addWidget(new QLabel(QStringLiteral("Titre et Adresse du lien URL"), actions), 0, 0, 1, 2);
  m_titreLien = Boite(QStringLiteral("TitreLien"), actions);
  m_lien = Boite(QStringLiteral("Lien"), actions);
  grille->addWidget(m_titreLien, 1, 0);
  grille->addWidget(m_lien, 1, 1);
  auto* boutons = new QHBoxLayout;
  QPushButton* nouveau = Bouton(QStringLiteral("Nouveau"), QStringLiteral("Nouveau"), actions);
  QPushButton* supprimer = Bouton(QStringLiteral("Supprimer"), QStringLiteral("Supprimer"), actions);
  QPushButton* valider = Bouton(QStringLiteral("Valider"), QStringLiteral("Valider"), actions);
  connect(nouveau, &QPushButton::clicked, this, &FormParametres::Nouveau_Click);
  connect(supprimer, &QPushButton::clicked, this, &FormParametres::Supprimer_Click);
  connect(valider, &QPushButton::clicked, this, &FormParametres::Valider_Click);
  boutons->addWidget(nouveau);
  boutons->addWidget(supprimer);
  boutons->addWidget(valider);
  grille->addLayout(boutons, 2, 0, 1, 2);
  auto* aide = new QLabel(QStringLiteral("Mots clés utilisables : \n#raisonsociale#\n#adresse1#\n#adresse2#\n#cp#\n"
                                         "#ville#\n#nom#\n#prenom#"),
                          actions);
  aide->setObjectName(QStringLiteral("Textinfoliens"));
  grille->addWidget(aide, 0, 2, 3, 1);
  colonne->addWidget(actions);
  colonne->addWidget(ConstruireParametresWeb(cadre));
  return cadre;
}

QWidget* FormParametres::ConstruirePage16() {
  auto* cadre = new QWidget;
  auto* ligne = new QHBoxLayout(cadre);
  auto* gauche = new QVBoxLayout;
  gauche->addWidget(new QLabel(QStringLiteral("Utilisateurs identifiés"), cadre));
  m_listeUtilisateurs = new QListWidget(cadre);
  m_listeUtilisateurs->setObjectName(QStringLiteral("ListeUtilisateurs"));
  connect(m_listeUtilisateurs, &QListWidget::itemClicked, this, &FormParametres::ListeUtilisateurs_Click);
  gauche->addWidget(m_listeUtilisateurs, 1);
  ligne->addLayout(gauche, 1);
  auto* detail = new QGroupBox(QStringLiteral("Détail utilisateur"), cadre);
  auto* formulaire = new QFormLayout(detail);
  m_computerName = Boite(QStringLiteral("ComputerName"), detail);
  m_userName = Boite(QStringLiteral("UserName"), detail);
  // The row is found by its number: these two only show it.
  m_computerName->setReadOnly(true);
  m_userName->setReadOnly(true);
  m_nomUtilisateur = Boite(QStringLiteral("NomUtilisateur"), detail);
  m_dateConnexion = Boite(QStringLiteral("DateConnexion"), detail);
  m_dateConnexion->setReadOnly(true);
  m_service = Boite(QStringLiteral("Service"), detail);
  formulaire->addRow(QStringLiteral("Ordinateur"), m_computerName);
  formulaire->addRow(QStringLiteral("Utilisateur Windows"), m_userName);
  formulaire->addRow(QStringLiteral("Nom d'utilisateur"), m_nomUtilisateur);
  formulaire->addRow(QStringLiteral("Première connexion"), m_dateConnexion);
  formulaire->addRow(QStringLiteral("Service"), m_service);
  formulaire->addRow(new QLabel(QStringLiteral("Droits d'utilisation, fonctions applicatives"), detail));
  m_listeDroits = new QListWidget(detail);
  m_listeDroits->setObjectName(QStringLiteral("ListeDroits"));
  // Row i of the list stands for the right numbered i. ListeUtilisateurs_Click and
  // EnregistrerUtilisateur both rely on this, so the list must not be sorted or filtered.
  for (int i = 0; i < NombreDroits; ++i) {
    auto* element = new QListWidgetItem(LibelleDroit(static_cast<Droit>(i)), m_listeDroits);
    element->setFlags(element->flags() | Qt::ItemIsUserCheckable);
    element->setCheckState(Qt::Checked);
  }
  formulaire->addRow(m_listeDroits);
  QLabel* supprimer = Lien(QStringLiteral("SupprimerUtilisateur"), QStringLiteral("Supprimer"), detail);
  supprimer->installEventFilter(this);
  formulaire->addRow(supprimer);
  ligne->addWidget(detail, 1);
  return cadre;
}

// The opening steps: the frames hidden but the empty page 17, the holders
// copied in the table's order, then the values handled one by one.
void FormParametres::Ouvrir() {
  m_pages->setCurrentIndex(17);
  m_page = 17;
  show();
  Pomper();
  // False: every box is overwritten, as nothing has been typed yet. The steps below that read a
  // box need this copy done first.
  CopierVersBoites(false);
  // An empty mode shows the first option (its text raised no change).
  TypeEnvoi_Change();
  DefinirBaseActuelle(Principale::Chemin + QStringLiteral("/Brennix.dat"));
  // Kept so that the apply can compare the synchronisation identifier with the one the dialog
  // opened with.
  m_snInitial = TexteBoite(m_boites.value(QStringLiteral("SN")));
  m_version->setText(
      QStringLiteral("VERSION %1.%2 REVISION %3").arg(Version::Majeur).arg(Version::Mineur).arg(Version::Revision));
  // Looked up by name and skipped when absent; the text comes from the company address box, not
  // from the holder, so it has to follow the copy above.
  if (auto* soc = findChild<QLineEdit*>(QStringLiteral("EmailExpediteurSoc")))
    soc->setText(TexteBoite(m_boites.value(QStringLiteral("EmailSociete"))));
  if (auto* perso = findChild<QLineEdit*>(QStringLiteral("EmailExpediteurPerso")))
    perso->setText(TexteBoite(m_boites.value(QStringLiteral("MonEmail"))));
  const EtatParametres& etat = Contexte::Parametres();
  m_envoiDirectOutlook->setChecked(etat.envoiDirectOutlook == 1);
  m_pop3SSL->setChecked(etat.sslPop3);
  // As its click handler would: a ticked box with "110" or no port leaves "995".
  Pop3SSL_Click();
  OuvrirPageAgendas();
  // Fires textChanged, whose handler reads the text back into Principale::FinDeci; for an accepted
  // number the value ends up the same.
  m_finDeci->setText(QString::number(Principale::FinDeci));
  m_checkMailStart->setChecked(Principale::MailCheckStart != 0);
  GriserLibelles();
  // Hidden until the mouse moves over Image3; see Image3_MouseMove.
  m_cloud->hide();
  m_monNom->setText(etat.monNom);
  m_monPrenom->setText(etat.monPrenom);
  // If the TLS box was already in its final state, the copy raised no toggled signal, so the
  // warning is set once by hand.
  AfficherAvertissementTls();
}

// Grey is only a colour: the label stays enabled and still receives clicks, and the refusal itself
// is made in SelectionnerPage.
void FormParametres::GriserLibelles() {
  for (int page = 0; page < NombrePages; ++page) {
    if (!m_libelles[page]) continue;
    QPalette palette = m_libelles[page]->palette();
    palette.setColor(QPalette::WindowText, DroitsPages::LibelleGrise(page) ? kGris : QColor(Qt::black));
    m_libelles[page]->setPalette(palette);
  }
}

// Walks the field table and copies each holder into its box, skipping fields that have no box or
// no holder. With seulementIntactes, a box the user has typed in or clicked keeps its content: if
// the SMTP box was edited and the port box was not, only the port is refreshed.
void FormParametres::CopierVersBoites(bool seulementIntactes) {
  for (const ChampDialogue& champ : ChampsParametres::Table()) {
    QWidget* boite = m_boites.value(QString::fromLatin1(champ.nom));
    const ChampParametre* porteur = ChampsParametres::Porteur(champ);
    if (!boite || !porteur) continue;
    if (auto* coche = qobject_cast<QCheckBox*>(boite)) {
      if (seulementIntactes && m_touchees.contains(coche)) continue;
      // Only the value 1 ticks the box; any other value leaves it unticked.
      coche->setChecked(porteur->coche == 1);
    } else {
      if (seulementIntactes && BoiteModifiee(boite)) continue;
      DefinirTexteBoite(boite, porteur->texte);
    }
  }
}

// The reverse copy, with no regard to what was touched: each box that has a holder overwrites it.
// Untouched boxes must therefore follow changes made elsewhere, which RelireParametres sees to;
// otherwise an apply would put an old value back over a newer one.
void FormParametres::CopierVersPorteurs() {
  for (const ChampDialogue& champ : ChampsParametres::Table()) {
    QWidget* boite = m_boites.value(QString::fromLatin1(champ.nom));
    ChampParametre* porteur = ChampsParametres::Porteur(champ);
    if (!boite || !porteur) continue;
    if (auto* coche = qobject_cast<QCheckBox*>(boite))
      porteur->coche = coche->isChecked() ? 1 : 0;
    else
      porteur->texte = TexteBoite(boite);
  }
}

void FormParametres::RelireParametres() { CopierVersBoites(true); }

// Tests isHidden and not isVisible: the latter is also false while another page of the stack is in
// front, whereas isHidden tells only whether the log itself was hidden.
bool FormParametres::JournalVisible() const { return !m_journal->isHidden(); }

void FormParametres::ViderJournal() { m_journal->setPlainText(QString()); }

// Rewrites the whole log with one more line. A line that arrives while the log is hidden is
// dropped, not kept for later.
void FormParametres::AjouterAuJournal(const QString& texte) {
  if (JournalVisible()) m_journal->setPlainText(m_journal->toPlainText() + texte + QStringLiteral("\r\n"));
}

void FormParametres::RemplacerJournal(const QString& texte) {
  if (JournalVisible()) m_journal->setPlainText(texte + QStringLiteral("\r\n"));
}

// Brings the outgoing mail boxes into the holders in memory, without saving them and without the
// checks made by the apply. The text fields and the check box go to different members of the
// holder, hence the separate step for UseSSL.
void FormParametres::CopierCompte() {
  for (const char* nom : {"CDOAuth", "MotDePasseOut", "CodeUtilisateurOut", "SMTP", "PorSMTP"}) {
    if (ChampParametre* cible = Principale::Champ(QString::fromLatin1(nom)))
      cible->texte = TexteBoite(m_boites.value(QString::fromLatin1(nom)));
  }
  if (ChampParametre* cible = Principale::Champ(QStringLiteral("UseSSL")))
    cible->coche = static_cast<QCheckBox*>(m_boites.value(QStringLiteral("UseSSL")))->isChecked() ? 1 : 0;
  const QString autorites = TexteBoite(m_boites.value(QStringLiteral("AutoritesMail"))).trimmed();
  // An empty box leaves the certificate file now in use unchanged instead of clearing it.
  if (!autorites.isEmpty()) ReglagesEnvoi::Courants().fichierAutorites = autorites;
}

QString FormParametres::LibellePage(int page) {
  switch (page) {
    case 0: return QStringLiteral("Identité société");
    case 1: return QStringLiteral("Identité personnelle");
    case 2: return QStringLiteral("Informations financières");
    case 3: return QStringLiteral("Champs personnalisables");
    case 5: return QStringLiteral("Téléphonie");
    case 6: return QStringLiteral("Fax et SMS");
    case 7: return QStringLiteral("Actions programmées");
    case 8: return QStringLiteral("Base de données");
    case 9: return QStringLiteral("Paramètres e-mails");
    case 10: return QStringLiteral("Analyse des e-mails");
    case 11: return QStringLiteral("A propos");
    case 12: return QStringLiteral("Première mise en réseau");
    case 13: return QStringLiteral("Agendas externes");
    case 14: return QStringLiteral("Système");
    case 15: return QStringLiteral("Liens Internet");
    case 16: return QStringLiteral("Utilisateurs");
    case 20: return QStringLiteral("Synchronisation");
    // Reached by pages 4, 17, 18, 19 and 21, the same ones APourLibelle leaves out; the two lists
    // have to stay in step.
    default: return QString();
  }
}

// Opens a page if the access table allows it and answers whether it did. parAppel picks the rule:
// a call from the program may get a spoken refusal where a click on the label gets silence. On a
// refusal nothing changes: m_page, the title and the stack stay as they were.
bool FormParametres::SelectionnerPage(int page, bool parAppel) {
  if (m_dechargee || page < 0 || page >= NombrePages) return false;
  switch (parAppel ? DroitsPages::AccesParAppel(page) : DroitsPages::AccesParLibelle(page)) {
    case DroitsPages::Acces::Grisee:
      return false;
    case DroitsPages::Acces::Refusee:
      AfficherMessage(DroitsPages::kPasAcces, 0);
      return false;
    case DroitsPages::Acces::Desactivee:
      AfficherMessage(DroitsPages::kDesactivee, 0);
      return false;
    case DroitsPages::Acces::Ouverte:
      break;
  }
  // A page without a label, such as 4 or 19, keeps the title of the page shown before it.
  if (m_libelles[page]) m_titre->setText(LibellePage(page));
  m_page = page;
  m_pages->setCurrentIndex(page);
  for (int i = 0; i < NombrePages; ++i) {
    if (!m_libelles[i]) continue;
    QFont police = m_libelles[i]->font();
    police.setBold(i == page);
    m_libelles[i]->setFont(police);
    // Bold text can need another height, so it is computed again; the width stays that of the row,
    // so that the whole row remains clickable.
    m_libelles[i]->resize(m_libelles[i]->width(), m_libelles[i]->sizeHint().height());
  }
  show();
  // Lets the new page be painted before the file or database reads below.
  Pomper();
  if (page == 11 && !m_contratLu && m_contrat->toPlainText().isEmpty()) {
    // Set before the attempt, so a missing licence file is looked for once and not at each visit.
    m_contratLu = true;
    QFile licence(Principale::CheminInitial + QStringLiteral("/Licence.txt"));
    if (!Principale::CheminInitial.isEmpty() && licence.open(QIODevice::ReadOnly)) {
      const QString texte = Fichiers::LireFichier(licence.fileName());
      m_contrat->setPlainText(texte);
    }
  }
  if (page == 4) OuvrirPageCompte();
  // The links are read again at every visit, while the user list below is read only when empty, so
  // that coming back to page 16 keeps the selected user.
  if (page == 15) ChargerLiens();
  if (page == 16) {
    Pomper();
    if (m_listeUtilisateurs->count() == 0) ChargerListeUtilisateurs();
  }
  return true;
}

void FormParametres::PlacerMarqueur(int page) {
  // Does nothing for a page without a label or with a hidden one. isVisible also needs the dialog
  // itself to be on screen, which is why SelectionnerPage calls show before AfficherParam gets
  // here.
  if (QLabel* libelle = m_libelles[page]; libelle && libelle->isVisible())
    m_marqueur->move(m_marqueur->x(), libelle->y() - Twips::VersPixels(30));
}

void FormParametres::Parametre_Click(int page) { SelectionnerPage(page, false); }

void FormParametres::AfficherParam(int page) {
  if (m_dechargee) return;
  if (!SelectionnerPage(page, true)) {
    // A refused page still brings the dialog up, on the page it was showing.
    show();
    return;
  }
  if (page != 12) PlacerMarqueur(page);
}

void FormParametres::DonnerFocus(const QString& boite) {
  // Recorded before the lookup, so the name is kept even when no such box is found.
  m_focusDonnes << boite;
  if (auto* controle = findChild<QWidget*>(boite)) controle->setFocus();
}

void FormParametres::BoutonDNL1_Click() { Fenetres::Decharger(N::Nom); }

// The registry forgets the dialog before closing it: closed then, it is
// being unloaded (a close by the window's frame only hides it).
void FormParametres::closeEvent(QCloseEvent* evenement) {
  // From then on SelectionnerPage and AfficherParam return at once; both call show, which would
  // bring the closed dialog back.
  if (Fenetres::Instance(N::Nom) != this) m_dechargee = true;
  QWidget::closeEvent(evenement);
}

// The apply. Both checks come before any change; then the values go to memory,
// EnregistrerParametres stores them, and the parts with their own storage (the user's row, the
// workstation) follow. Each later failure returns early, so the success message appears only after
// the steps that concern the current page have passed.
void FormParametres::BoutonDNL2_Click() {
  if (m_choix[2]->isChecked() && TexteBoite(m_boites.value(QStringLiteral("SMTP"))).isEmpty()) {
    AfficherMessage(kSmtpRequis, 0);
    return;
  }
  // A box refused: nothing is applied, the boxes stay as typed.
  if (const QString refus = RefusCompte(); !refus.isEmpty()) {
    AfficherMessage(refus, 0);
    return;
  }
  EtatParametres& etat = Contexte::Parametres();
  etat.envoiDirectOutlook = m_envoiDirectOutlook->isChecked() ? 1 : 0;
  etat.sslPop3 = m_pop3SSL->isChecked();
  const QString sn = TexteBoite(m_boites.value(QStringLiteral("SN")));
  // Done while m_snInitial still holds the old identifier. It takes the new value only once the
  // reset has succeeded, so after a failure the next apply compares with the old one again. A
  // failure here is reported and does not stop the rest of the apply.
  if (IdentifiantSynchro::AReinitialiser(m_snInitial, sn)) {
    if (std::shared_ptr<Base> base = OuvrirBase(); base && IdentifiantSynchro::ReinitialiserNumDist(*base))
      m_snInitial = sn;
    else
      AfficherMessage(QStringLiteral("La remise à zéro des numéros de synchronisation a échoué : ") +
                          (base ? base->DerniereErreur().description : QString()),
                      0);
  }
  // The holders, the calendar server block and the two names must all be up to date before
  // EnregistrerParametres.
  CopierVersPorteurs();
  ServeurAgenda::Appliquer(findChild<QWidget*>(QStringLiteral("BlocServeurAgenda")));
  etat.monNom = m_monNom->text();
  AppliquerAutoritesMail();
  etat.monPrenom = m_monPrenom->text();
  // The store tells the user itself what went wrong; the boxes stay as
  // they are, so that a second apply tries again.
  const bool enregistre = EnregistrerParametres();
  // An open company window gets the new captions at once, even if the save failed, since the
  // holders already contain them. An empty caption leaves the existing one in place.
  if (QWidget* prospect = Fenetres::Instance(NomsSocietes::FormProspect::Nom)) {
    for (int i = 0; i < 6; ++i) {
      const QString libelle = Principale::Texte(QStringLiteral("LibelleFree%1").arg(i));
      if (auto* cible = prospect->findChild<QLabel*>(QStringLiteral("LabelFree%1").arg(i)); cible && !libelle.isEmpty())
        cible->setText(libelle);
    }
  }
  if (!enregistre) return;
  // The calendar server or mail folder chosen takes effect now.
  InstallerOutlookDesReglages();
  // A user's row refused (said so): no success message.
  if (m_page == 16 && m_listeUtilisateurs->currentItem() && !EnregistrerUtilisateur()) return;
  // Writing each box's own text back changes nothing but the modified flag. The boxes now match
  // what was saved, so a later re-read may refresh them; m_touchees is emptied for the same reason
  // on the check boxes.
  for (QWidget* boite : std::as_const(m_boites)) DefinirTexteBoite(boite, TexteBoite(boite));
  m_touchees.clear();
  // The exclusion of a workstation refused or not made: no success message.
  if (m_page == 21 && !ExclurePoste()) return;
  AfficherMessage(kEnregistrees, 0);
  const QString nom = m_nomUtilisateur->text();
  // True when the loaded user's name differs from the one read from the row. With "Paul" loaded
  // and "Jean" typed, the message to restart is shown; m_nomUtilisateurInitial then becomes
  // "Jean", so the next apply does not repeat it.
  if (!nom.isEmpty() && nom != m_nomUtilisateurInitial && m_numUtilisateur != 0) {
    Fenetres::Decharger(NomsAgenda::FormNewCal::Nom);
    ChargerListeUtilisateurs();
    Fenetres::Decharger(NomsVentes::FormAffaires::Nom);
    AfficherMessage(kRelancer, 0);
    m_nomUtilisateurInitial = nom;
  }
  FermerConnexion();
}

// Saves the boxes of page 16 to the row numbered m_numUtilisateur, which ListeUtilisateurs_Click
// sets. The row is read again first, so Enregistrer receives what the database holds now and not
// what it held when the user was clicked.
bool FormParametres::EnregistrerUtilisateur() {
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return false;
  const std::optional<Utilisateurs::Ligne> ligne = Utilisateurs::Lire(*base, m_numUtilisateur);
  if (!ligne) {
    AfficherMessage(Utilisateurs::kSelectionner, 0);
    return false;
  }
  Utilisateurs::Modification modification{m_nomUtilisateur->text(), m_service->text(), {}};
  // Ticks are gathered in row order, which is the numbering of Droit.
  for (int i = 0; i < NombreDroits; ++i)
    modification.droits << (m_listeDroits->item(i)->checkState() == Qt::Checked);
  const QString erreur = Utilisateurs::Enregistrer(*base, *ligne, modification);
  if (erreur.isEmpty()) return true;
  AfficherMessage(erreur, 0);
  return false;
}

void FormParametres::TitreParam_DblClick() { ConsoleSql::Ouvrir(); }

void FormParametres::InsererLogo_Click() {
  const std::optional<QString> fichier = ChoisirImage(QStringLiteral("Sélection du fichier image"),
                                                      QStringLiteral("Fichier image (*.jpg *.png *.gif)"));
  // Covers both a cancelled choice and an empty path.
  if (!fichier || fichier->isEmpty()) return;
  QString adresse;
  {
    // A failed upload (no host configured included) has said why and
    // answers the local path: nothing is inserted then.
    Fenetres::Sablier sablier(*this);
    // The inner block ends the Sablier before the confirmation message below is shown.
    adresse = EnvoyerImageFtp(*fichier);
  }
  const std::optional<QString> balise = PagesIdentite::BaliseLogo(adresse, *fichier);
  if (!balise) return;
  auto* signature = static_cast<QPlainTextEdit*>(m_boites.value(QStringLiteral("MaSignature")));
  signature->setPlainText(signature->toPlainText() + *balise);
  // setPlainText clears the modified flag. Without setting it again, the next RelireParametres
  // would take the signature for untouched and overwrite the inserted tag with the stored text.
  signature->document()->setModified(true);
  AfficherMessage(PagesIdentite::kLogoAjoute, 0);
}

void FormParametres::ContenuListeFree_Click() {
  const QString fichier = PagesIdentite::FichierListeFree(Principale::Chemin);
  QStringList valeurs;
  QListWidget* liste = nullptr;
  // The values come from the company window's activity list when that window is open; otherwise
  // valeurs stays empty and only the file name is passed on.
  if (QWidget* prospect = Fenetres::Instance(NomsSocietes::FormProspect::Nom))
    liste = prospect->findChild<QListWidget*>(QStringLiteral("ListeActivites"));
  if (liste)
    for (int i = 0; i < liste->count(); ++i) valeurs << liste->item(i)->text();
  // The editor opens even when the file could not be written.
  PagesIdentite::PreparerListeFree(fichier, valeurs);
  LanceurCourant().OuvrirAvecBureau(fichier);
  if (liste) liste->clear();
}

// Stores the choice at once, then moves two blocks of the company window if it is open. Ticked:
// the entry frame goes to the top and the list starts under it. Unticked: the list goes to the top
// and the entry frame to the bottom.
void FormParametres::AnteChrono_MouseUp() {
  const bool coche = static_cast<QCheckBox*>(m_boites.value(QStringLiteral("AnteChrono")))->isChecked();
  Principale::Perso.DefinirCoche(QStringLiteral("AnteChrono"), coche ? 1 : 0);
  QWidget* prospect = Fenetres::Instance(NomsSocietes::FormProspect::Nom);
  if (!prospect) return;
  QWidget* saisie = prospect->findChild<QWidget*>(QStringLiteral("CadreSaisie"));
  QWidget* suivi = prospect->findChild<QWidget*>(QStringLiteral("CadreSuivi"));
  QWidget* liste = prospect->findChild<QWidget*>(QStringLiteral("ListeSuivi"));
  if (!saisie || !liste) return;
  if (coche) {
    saisie->move(saisie->x(), Twips::VersPixels(350));
    liste->move(liste->x(), Twips::VersPixels(300) + saisie->height());
  } else {
    // Without the CadreSuivi frame, the height of the entry frame's parent is used. With a height
    // of 600 pixels and an entry frame of 150, the frame starts at 450 less the 50 twip margin.
    const int hauteurSuivi = suivi ? suivi->height() : saisie->parentWidget()->height();
    saisie->move(saisie->x(), hauteurSuivi - saisie->height() - Twips::VersPixels(50));
    liste->move(liste->x(), Twips::VersPixels(350));
  }
}

void FormParametres::BoutonDNL4_Click() {
  using namespace ReaffecterActions;
  const QString ancien = m_util1->text();
  const QString nouveau = m_util2->text();
  if (const QString refus = Verifier(ancien, nouveau); !refus.isEmpty()) {
    AfficherMessage(refus, 0);
    return;
  }
  Portee portee = Portee::Tout;
  // Two questions in a row: Ok to the first moves everything; any other answer leads to the
  // narrower offer, future actions only, and declining that too ends without a change.
  if (AfficherMessage(Question(Portee::Tout, ancien, nouveau), 1) != Reponse::Ok) {
    portee = Portee::ActionsFutures;
    if (AfficherMessage(Question(Portee::ActionsFutures, ancien, nouveau), 1) != Reponse::Ok) return;
  }
  // Written before the database is opened, so the line records the request and not its success.
  Logs::EcrireJournal(LigneJournal(portee));
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  const QString erreur = Reaffecter(*base, portee, ancien, nouveau);
  FermerConnexion();
  AfficherMessage(erreur.isEmpty() ? kEffectuees : erreur, 0);
}

void FormParametres::ChargerLiens() {
  // Emptied first: if the database does not open, the list stays empty rather than showing old
  // links.
  m_listeLiens->clear();
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  for (const LiensInternet::Lien& lien : LiensInternet::Charger(*base))
    m_listeLiens->addItem(LiensInternet::TexteElement(lien));
}

void FormParametres::ListeLiens_Click() {
  if (!m_listeLiens->currentItem()) return;
  // Title and address are taken back out of the row's text, so DepuisElement has to undo exactly
  // what TexteElement wrote in ChargerLiens.
  const LiensInternet::Lien lien = LiensInternet::DepuisElement(m_listeLiens->currentItem()->text());
  m_titreLien->setText(lien.titre);
  m_lien->setText(lien.adresse);
}

void FormParametres::Nouveau_Click() {
  m_titreLien->clear();
  m_lien->clear();
}

void FormParametres::Valider_Click() {
  if (m_titreLien->text().isEmpty() || m_lien->text().isEmpty()) {
    AfficherMessage(LiensInternet::kSaisirTitreEtLien, 0);
    return;
  }
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  const QString erreur = LiensInternet::Enregistrer(*base, m_titreLien->text(), m_lien->text());
  if (!erreur.isEmpty()) AfficherMessage(erreur, 0);
  // Reloaded after a failure too, so the list shows what the database contains.
  ChargerLiens();
}

void FormParametres::Supprimer_Click() {
  if (AfficherMessage(LiensInternet::kConfirmerSuppression, 1) != Reponse::Ok) return;
  // The link is found by the title in the box: editing the title after choosing a row changes
  // which link is meant.
  if (std::shared_ptr<Base> base = OuvrirBase()) (void)LiensInternet::Supprimer(*base, m_titreLien->text());
  Nouveau_Click();
  ChargerLiens();
}

void FormParametres::ChargerListeUtilisateurs() {
  m_listeUtilisateurs->clear();
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  for (const Utilisateurs::Element& element : Utilisateurs::Liste(*base)) {
    auto* item = new QListWidgetItem(element.texte, m_listeUtilisateurs);
    // The row's number goes with the item, so later handlers find the user by number and do not
    // depend on the displayed text.
    item->setData(Qt::UserRole, element.num);
  }
}

// Loads the clicked user into the detail boxes. Nothing is changed until the row has been read: if
// it no longer exists, the previous user stays displayed.
void FormParametres::ListeUtilisateurs_Click() {
  QListWidgetItem* item = m_listeUtilisateurs->currentItem();
  if (!item) return;
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  const std::optional<Utilisateurs::Ligne> ligne = Utilisateurs::Lire(*base, item->data(Qt::UserRole).toLongLong());
  if (!ligne) return;
  m_numUtilisateur = ligne->num;
  m_computerName->setText(ligne->computerName);
  m_userName->setText(ligne->userName);
  m_nomUtilisateur->setText(ligne->utilisateur);
  m_dateConnexion->setText(ligne->dateConnexion);
  // The name as read from the row; the apply compares the box with it to detect a renamed user.
  m_nomUtilisateurInitial = ligne->utilisateur;
  m_service->setText(Utilisateurs::Service(ligne->parametres));
  QList<bool> precedents;
  // The ticks now shown are handed to DroitsCoches together with the stored rights, so they must
  // be collected before the loop below changes them. The answer must hold at least NombreDroits
  // values, as it is read by index.
  for (int i = 0; i < NombreDroits; ++i) precedents << (m_listeDroits->item(i)->checkState() == Qt::Checked);
  const QList<bool> droits = Utilisateurs::DroitsCoches(ligne->droits, precedents);
  for (int i = 0; i < NombreDroits; ++i) m_listeDroits->item(i)->setCheckState(droits.at(i) ? Qt::Checked : Qt::Unchecked);
  // For a protected user the rights can be seen but not changed; the name and service boxes stay
  // open to typing.
  m_listeDroits->setEnabled(!Utilisateurs::EstProtegee(*ligne));
}

void FormParametres::SupprimerUtilisateur_Click() {
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  const std::optional<Utilisateurs::Ligne> ligne = Utilisateurs::Lire(*base, m_numUtilisateur);
  // Checked before the confirmation, so that the user is not asked about a deletion that will be
  // refused.
  if (ligne && Utilisateurs::EstProtegee(*ligne)) {
    AfficherMessage(Utilisateurs::kPasSupprimer, 0);
    return;
  }
  QListWidgetItem* item = m_listeUtilisateurs->currentItem();
  if (!item) return;
  if (AfficherMessage(Utilisateurs::kConfirmerSuppression, 1) != Reponse::Ok) return;
  if (!Utilisateurs::Supprimer(*base, item->data(Qt::UserRole).toLongLong())) {
    AfficherMessage(TexteEchecEcriture(base->DerniereErreur()), 0);
    return;
  }
  // Zero means that no user is loaded: the renaming test of the apply requires a number other than
  // 0.
  m_numUtilisateur = 0;
  for (QLineEdit* boite : {m_computerName, m_userName, m_nomUtilisateur, m_dateConnexion}) boite->clear();
  ChargerListeUtilisateurs();
  Logs::EcrireJournal(QStringLiteral("Suppression utilisateur "));
}

// Receives the events of the labels, links, page frames and title, which have the dialog as their
// filter. Answering true stops the event there; the last line lets all others go on to their
// widget, so mouse moves are noted without being consumed.
bool FormParametres::eventFilter(QObject* objet, QEvent* evenement) {
  const QString nom = objet->objectName();
  if (evenement->type() == QEvent::MouseButtonDblClick && objet == m_titre) {
    TitreParam_DblClick();
    return true;
  }
  // A list's mouse events arrive at its viewport, not at the list. The pointer is tested first
  // because filters are already active while the pages are still being built.
  if (evenement->type() == QEvent::MouseButtonPress && m_listeSynchro && objet == m_listeSynchro->viewport() &&
      static_cast<QMouseEvent*>(evenement)->button() == Qt::RightButton) {
    ListeSynchro_MouseDown(static_cast<QMouseEvent*>(evenement)->position().toPoint());
    return true;
  }
  if (evenement->type() == QEvent::KeyPress) {
    const int touche = static_cast<QKeyEvent*>(evenement)->key();
    // The arrows move through the page list, selecting as they go.
    if (nom.startsWith(QStringLiteral("Parametre")) && (touche == Qt::Key_Up || touche == Qt::Key_Down)) {
      const int* debut = std::begin(kPagesAffichees);
      const int* fin = std::end(kPagesAffichees);
      const int* ici = std::find(debut, fin, nom.mid(9).toInt());
      if (ici != fin) {
        // Steps through kPagesAffichees, not through page numbers: Down from page 1 leads to page
        // 5. At either end the step stays put, so Down on page 11, the last one, selects it again.
        const int* suivant = touche == Qt::Key_Down ? (ici + 1 == fin ? ici : ici + 1) : (ici == debut ? ici : ici - 1);
        // The focus moves before the page is asked for, and does so even if that page is refused;
        // the arrows can thus pass over a grey label to the next one.
        m_libelles[*suivant]->setFocus(Qt::TabFocusReason);
        Parametre_Click(*suivant);
      }
      return true;
    }
    // StrongFocus is what RendreAtteignable sets and a plain QLabel does not have it, so this test
    // tells links from ordinary text.
    if ((touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Space) && qobject_cast<QLabel*>(objet) &&
        static_cast<QWidget*>(objet)->focusPolicy() == Qt::StrongFocus) {
      ActiverLien(objet, nom);
      return true;
    }
  }
  if (evenement->type() == QEvent::MouseMove) {
    if (nom == u"Image3") Image3_MouseMove();
    if (nom.startsWith(QStringLiteral("FrameParam"))) FrameParam_MouseMove(nom.mid(10).toInt());
  }
  if (evenement->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton) {
    if (nom.startsWith(QStringLiteral("Parametre"))) {
      Parametre_Click(nom.mid(9).toInt());
      return true;
    }
    // Called for any watched object; a name that ActiverLien does not know has no effect, and the
    // release then goes on to its widget.
    ActiverLien(objet, nom);
  }
  if (evenement->type() == QEvent::MouseMove && nom.startsWith(QStringLiteral("Parametre"))) {
    const int page = nom.mid(9).toInt();
    // The marker follows the mouse over the labels that may be opened, without selecting anything;
    // grey ones do not attract it.
    if (!DroitsPages::LibelleGrise(page)) m_marqueur->move(m_marqueur->x(), m_libelles[page]->y() - Twips::VersPixels(30));
  }
  return QWidget::eventFilter(objet, evenement);
}

// Wraps a line in a widget of fixed height, so that hiding the line does not move the rows below
// it. The height is taken from the label now: its text and font must be set before the call.
QWidget* FormParametres::GarderLaPlace(QLabel* ligne) {
  auto* place = new QWidget(ligne->parentWidget());
  auto* disposition = new QVBoxLayout(place);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(ligne);
  place->setFixedHeight(ligne->sizeHint().height());
  return place;
}

void FormParametres::RendreAtteignable(QLabel* lien) {
  // StrongFocus lets both Tab and a click reach the label, and it is also the sign by which
  // eventFilter accepts Enter and Space on it.
  lien->setFocusPolicy(Qt::StrongFocus);
  lien->setStyleSheet(lien->styleSheet() +
                      QStringLiteral(" QLabel:focus { background: #DDE6F5; border: 1px dotted #2060C0; }"));
}

void FormParametres::Image3_MouseMove() { m_cloud->show(); }

// Any move over a page frame hides again what Image3_MouseMove showed; the page number is not
// needed.
void FormParametres::FrameParam_MouseMove(int) { m_cloud->hide(); }

// The table from object names to handlers, shared by mouse and keyboard. A new link needs its name
// here as well as the event filter, otherwise its click is ignored.
void FormParametres::ActiverLien(QObject* objet, const QString& nom) {
  {
    // Serves the keyboard: for a mouse release eventFilter has already dealt with the page labels
    // before coming here.
    if (nom.startsWith(QStringLiteral("Parametre"))) {
      Parametre_Click(nom.mid(9).toInt());
      return;
    }
    if (nom == u"InsererLogo") InsererLogo_Click();
    if (nom == u"ContenuListeFree") ContenuListeFree_Click();
    if (nom == u"SupprimerUtilisateur") SupprimerUtilisateur_Click();
    if (nom == u"tester") tester_Click();
    if (nom == u"testerEnvoi") testerEnvoi_Click();
    if (nom == u"Image12") Image12_Click();
    if (nom == u"TestEmail4") TestEmail4_Click();
    if (nom == u"ChoisirAutoritesMail") AutoritesMail_Click();
    if (nom == u"ParamNumeroteur") ParamNumeroteur_Click();
    if (nom == u"Label11") Label11_Click();
    if (nom == u"Image15") Image15_Click();
    if (nom == u"ResetLastSyncContOtl") ResetLastSyncContOtl_Click();
    if (nom == u"Label10") Label10_Click();
    if (nom == u"Label14") Label14_Click();
    if (nom == u"Label12") Label12_Click();
    if (nom == u"Compacter") Compacter_Click();
    if (nom == u"Label5_50") Label5_50_Click();
    if (nom == u"Label20") Label20_Click();
    if (nom == u"Label13") Label13_Click();
    if (nom == u"SynchroNow") SynchroNow_Click();
    if (nom == u"Image13" || nom == u"Image6" || nom == u"Label25_1") Image13_Click();
    if (nom == u"Label23") Label23_Click();
    if (nom == u"Label26") Label26_Click();
    if (nom == u"Label5_38") Label5_38_Click();
    if (nom == u"Label15") Label15_Click();
    if (nom == u"Label17" || nom == u"OuvrirEmplacement") Label17_Click();
    if (nom == u"Label5_48") Label5_48_Click();
    if (nom == u"Label5_87") Label5_87_Click();
    if (nom == u"Label5_88" || nom == u"Label6") ChoisirBase();
    if (nom == u"Label5_77") Label5_77_Click();
    if (nom == u"Label5_72") Label5_72_Click();
    // The cloud entry of the database page: the Internet synchronisation.
    if (nom == u"Label5_40" || nom == u"Cloud") AfficherParam(19);
    // Compared by pointer, since the click comes from the log's viewport, which does not carry the
    // log's own object name.
    if (m_journal && objet == m_journal->viewport()) Text1_Click();
  }
}

void EnregistrerFenetresParametres() {
  // The same name is used by BoutonDNL1_Click to unload the dialog and by closeEvent to see
  // whether it is still registered, so all three must agree.
  Fenetres::Enregistrer(NomsParametres::FormParametres::Nom, [] { return new FormParametres; });
}
