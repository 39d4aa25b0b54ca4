#include "reporting/FormReporting.h"

#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "core/Arbres.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Bureautique.h"
#include "core/ContexteEcrans.h"
#include "core/Droits.h"
#include "core/ExportCSV.h"
#include "core/Fenetres.h"
#include "core/FichierArbre.h"
#include "core/Horloge.h"
#include "core/ImpressionHtml.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "mail/NomsMail.h"
#include "platform/Twips.h"
#include "reporting/PageRapport.h"
#include "reporting/Rapports.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>

namespace {

using Twips::VersPixels;

const QString kListeRapports = QStringLiteral("ListeRapports.txt");

// The hourglass over the screen for the life of the object.
struct Sablier {
  Sablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Sablier() { QApplication::restoreOverrideCursor(); }
  Sablier(const Sablier&) = delete;
  Sablier& operator=(const Sablier&) = delete;
};

QFrame* Cadre(QWidget* parent, const QString& nom, const QString& titre) {
  auto* cadre = new QFrame(parent);
  cadre->setObjectName(nom);
  cadre->setStyleSheet(QStringLiteral("QFrame#%1 { background: #dfe8f6; border: 1px solid #99bbe8; }").arg(nom));
  auto* entete = new QLabel(titre, cadre);
  entete->setObjectName(nom + QStringLiteral("Titre"));
  entete->setStyleSheet(QStringLiteral("font-weight: bold; color: #15428b;"));
  entete->move(VersPixels(120), VersPixels(60));
  return cadre;
}

}  // namespace

FormReporting::FormReporting(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormReporting"));
  setWindowTitle(QStringLiteral("Rapports"));
  Construire();
}

QString FormReporting::PageAccueil() { return Principale::CheminInitial + QStringLiteral("/tableau.html"); }

QLabel* FormReporting::Cliquable(const QString& nom, const QString& texte, QWidget* parent, std::function<void()> action) {
  auto* libelle = new QLabel(texte, parent);
  libelle->setObjectName(nom);
  libelle->setCursor(Qt::PointingHandCursor);
  libelle->installEventFilter(this);
  m_clics.insert(libelle, std::move(action));
  return libelle;
}

void FormReporting::Construire() {
  m_cadre1 = Cadre(this, QStringLiteral("NouveauCadre1"), QStringLiteral("Rapports de données"));
  m_arbre = new QTreeWidget(m_cadre1);
  m_arbre->setObjectName(QStringLiteral("TreeView1"));
  m_arbre->setHeaderHidden(true);
  m_arbre->viewport()->installEventFilter(this);
  const QStyle* style = QApplication::style();
  Arbres::DefinirImages(*m_arbre, {style->standardIcon(QStyle::SP_FileIcon), style->standardIcon(QStyle::SP_DirIcon),
                                   style->standardIcon(QStyle::SP_FileDialogContentsView),
                                   style->standardIcon(QStyle::SP_FileDialogInfoView)});
  connect(m_arbre, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* noeud) { TreeView1_NodeClick(noeud); });
  Cliquable(QStringLiteral("NouveauRapport"), QStringLiteral("Nouveau rapport"), m_cadre1, [this] { NouveauRapport_Click(); });

  m_cadre2 = Cadre(this, QStringLiteral("NouveauCadre2"), QStringLiteral("Exploiter"));
  Cliquable(QStringLiteral("Label3"), QStringLiteral("Envoyer"), m_cadre2, [this] { MenuReportingEmail_Click(); });
  Cliquable(QStringLiteral("Label6"), QStringLiteral("Exporter"), m_cadre2, [this] { Label6_Click(); });
  Cliquable(QStringLiteral("Label9"), QStringLiteral("Excel"), m_cadre2, [this] { Label9_Click(); });
  Cliquable(QStringLiteral("LabelImprimer"), QStringLiteral("Imprimer"), m_cadre2, [this] { ImprimerRapport(); });

  auto* intitule = new QLabel(QStringLiteral("Titre"), this);
  intitule->setObjectName(QStringLiteral("LabelTitre"));
  m_titre = new QLineEdit(this);
  m_titre->setObjectName(QStringLiteral("TitreReq"));
  m_requete = new QPlainTextEdit(this);
  m_requete->setObjectName(QStringLiteral("Requete"));
  m_soumettre = new QPushButton(QStringLiteral("Soumettre"), this);
  m_soumettre->setObjectName(QStringLiteral("Soumettre"));
  connect(m_soumettre, &QPushButton::clicked, this, &FormReporting::Soumettre_Click);
  m_valider = new QPushButton(QStringLiteral("Valider"), this);
  m_valider->setObjectName(QStringLiteral("Valider"));
  connect(m_valider, &QPushButton::clicked, this, &FormReporting::Valider_Click);
  Cliquable(QStringLiteral("Modifier0"), QStringLiteral("MODIFIER"), this, [this] { MenuReportingModif_Click(); });
  Cliquable(QStringLiteral("Modifier1"), QStringLiteral("le rapport"), this, [this] { MenuReportingModif_Click(); });

  m_libelleParam = new QLabel(QStringLiteral(" Critère"), this);
  m_libelleParam->setObjectName(QStringLiteral("LParam"));
  m_param = new QLineEdit(this);
  m_param->setObjectName(QStringLiteral("Param"));
  m_param->installEventFilter(this);
  m_validerSaisie = new QPushButton(QStringLiteral("OK"), this);
  m_validerSaisie->setObjectName(QStringLiteral("ValiderSaisie"));
  connect(m_validerSaisie, &QPushButton::clicked, this, &FormReporting::ValiderSaisie_Click);
  m_num = new QLineEdit(this);
  m_num->setObjectName(QStringLiteral("Num"));
  m_num->hide();

  m_cadreBlanc = new QFrame(this);
  m_cadreBlanc->setObjectName(QStringLiteral("CadreBlanc1"));
  m_cadreBlanc->setStyleSheet(QStringLiteral("QFrame#CadreBlanc1 { background: white; }"));
  m_navigateur = new QTextBrowser(m_cadreBlanc);
  m_navigateur->setObjectName(QStringLiteral("WebBrowser1"));
  m_navigateur->setOpenLinks(false);
  connect(m_navigateur, &QTextBrowser::anchorClicked, this, [this](const QUrl& adresse) { WebBrowser1_Lien(adresse); });
  m_limite = new QCheckBox(QStringLiteral("Résultat limité aux 1000 premières occurrences"), m_cadreBlanc);
  m_limite->setObjectName(QStringLiteral("Limite"));
  connect(m_limite, &QCheckBox::clicked, this, &FormReporting::ExecuterRequete);
  m_comptage = new QCheckBox(QStringLiteral("Comptage graphique"), this);
  m_comptage->setObjectName(QStringLiteral("Comptage"));

  m_menu = new QMenu(this);
  m_menu->setObjectName(QStringLiteral("MenuReporting"));
  auto entree = [this](const char* nom, const QString& texte, void (FormReporting::*action)()) {
    QAction* a = m_menu->addAction(texte);
    a->setObjectName(QLatin1String(nom));
    connect(a, &QAction::triggered, this, action);
  };
  entree("MenuReportingModif", QStringLiteral("Modifier"), &FormReporting::MenuReportingModif_Click);
  entree("MenuReportingSuppr", QStringLiteral("Supprimer"), &FormReporting::MenuReportingSuppr_Click);
  m_menu->addSeparator();
  entree("MenuReportingImpr", QStringLiteral("Imprimer"), &FormReporting::ImprimerRapport);
  entree("MenuReportingExcel", QStringLiteral("Exporter dans Excel"), &FormReporting::Label6_Click);
  m_menu->addSeparator();
  entree("MenuReportingEmail", QStringLiteral("Envoyer par Email"), &FormReporting::MenuReportingEmail_Click);

  resize(VersPixels(15000), VersPixels(9000));
  Disposer();
}

int FormReporting::HautCadreBlanc() const { return m_hautCadreBlanc; }

void FormReporting::DefinirHautCadreBlanc(int twips) {
  m_hautCadreBlanc = twips;
  Disposer();
}

// The tree panel at the left at full height; the "Exploiter" panel, the
// title, the text with its buttons at the right edge and the parameter line
// above the white panel, whose top decides how much of the designer shows.
void FormReporting::Disposer() {
  const int largeur = width();
  const int hauteur = height();
  const int gauche = VersPixels(3300);
  m_cadre1->setGeometry(0, 0, gauche - VersPixels(60), hauteur);
  m_arbre->setGeometry(VersPixels(60), VersPixels(360), m_cadre1->width() - VersPixels(120),
                       std::max(0, hauteur - VersPixels(840)));
  if (auto* nouveau = m_cadre1->findChild<QLabel*>(QStringLiteral("NouveauRapport")))
    nouveau->move(VersPixels(120), hauteur - VersPixels(400));

  m_cadre2->setGeometry(gauche, 0, VersPixels(1500), VersPixels(1700));
  int y = VersPixels(360);
  for (const char* nom : {"Label3", "Label6", "Label9", "LabelImprimer"}) {
    if (auto* libelle = m_cadre2->findChild<QLabel*>(QLatin1String(nom))) libelle->move(VersPixels(200), y);
    y += VersPixels(300);
  }

  const int texte = gauche + VersPixels(1600);
  const int droite = largeur;
  if (auto* intitule = findChild<QLabel*>(QStringLiteral("LabelTitre"))) intitule->move(texte, VersPixels(60));
  m_titre->setGeometry(texte + VersPixels(600), VersPixels(30), std::max(0, droite - texte - VersPixels(3400)), VersPixels(300));
  m_requete->setGeometry(texte, VersPixels(400), std::max(0, droite - texte - VersPixels(2800)), VersPixels(900));
  m_soumettre->setGeometry(droite - VersPixels(2700), VersPixels(400), VersPixels(1100), VersPixels(360));
  m_valider->setGeometry(droite - VersPixels(1500), VersPixels(400), VersPixels(1100), VersPixels(360));
  if (auto* m = findChild<QLabel*>(QStringLiteral("Modifier0"))) m->move(droite - VersPixels(2700), VersPixels(900));
  if (auto* m = findChild<QLabel*>(QStringLiteral("Modifier1"))) m->move(droite - VersPixels(1450), VersPixels(900));
  m_libelleParam->setGeometry(texte, VersPixels(1380), VersPixels(2400), VersPixels(300));
  m_param->setGeometry(texte + VersPixels(2450), VersPixels(1350), VersPixels(2400), VersPixels(300));
  m_validerSaisie->setGeometry(texte + VersPixels(4900), VersPixels(1350), VersPixels(500), VersPixels(300));
  m_comptage->move(texte + VersPixels(5600), VersPixels(1380));

  // The white panel: below the lines above in list mode, lower in design
  // mode, never over the "Exploiter" panel.
  const int haut = std::max(VersPixels(m_hautCadreBlanc) + VersPixels(1250), VersPixels(1750));
  m_cadreBlanc->setGeometry(gauche, haut, std::max(0, largeur - gauche), std::max(0, hauteur - haut));
  m_navigateur->setGeometry(VersPixels(120), VersPixels(120), std::max(0, m_cadreBlanc->width() - VersPixels(240)),
                            std::max(0, m_cadreBlanc->height() - VersPixels(520)));
  m_limite->move(VersPixels(120), m_navigateur->geometry().bottom() + VersPixels(60));
}

void FormReporting::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  Disposer();
}

void FormReporting::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  if (m_charge) return;
  m_charge = true;
  DefinirHautCadreBlanc(kHautListe);
  m_navigateur->setSource(QUrl::fromLocalFile(PageAccueil()));
  m_pageAffichee.clear();
  QApplication::processEvents();
  InitListeReq();
  m_ecranCharge = true;
}

bool FormReporting::eventFilter(QObject* objet, QEvent* evenement) {
  if (evenement->type() == QEvent::MouseButtonRelease && m_clics.contains(objet)) {
    if (static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton) m_clics.value(objet)();
    return true;
  }
  if (objet == m_arbre->viewport() && evenement->type() == QEvent::MouseButtonPress)
    m_clicDroit = static_cast<QMouseEvent*>(evenement)->button() == Qt::RightButton;
  if (objet == m_arbre->viewport() && evenement->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(evenement)->button() == Qt::RightButton) {
    // A right click opens the report under the mouse as a left one does.
    if (QTreeWidgetItem* noeud = m_arbre->itemAt(static_cast<QMouseEvent*>(evenement)->position().toPoint()))
      TreeView1_NodeClick(noeud);
    return true;
  }
  if (objet == m_param && evenement->type() == QEvent::KeyPress) {
    const int touche = static_cast<QKeyEvent*>(evenement)->key();
    if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
      ExecuterRequete();
      return true;
    }
  }
  return QWidget::eventFilter(objet, evenement);
}

// ------------------------------------------------------------------ the tree

void FormReporting::InitListeReq() {
  m_arbre->clear();
  const std::shared_ptr<Base> base = OuvrirBase();
  const std::optional<QList<Rapports::Rapport>> rapports = base ? Rapports::Lire(*base) : std::nullopt;
  QHash<QString, QTreeWidgetItem*> categories;
  for (const Rapports::Noeud& n : Rapports::Noeuds(rapports.value_or(QList<Rapports::Rapport>()))) {
    QTreeWidgetItem* noeud = n.parent.isEmpty() ? new QTreeWidgetItem(m_arbre) : new QTreeWidgetItem(categories.value(n.parent));
    noeud->setText(0, n.texte);
    Arbres::DefinirCle(*noeud, n.cle);
    (void)Arbres::DefinirImage(*m_arbre, *noeud, n.image);
    Arbres::DefinirCouleurTexte(*noeud, n.couleur);
    if (n.parent.isEmpty()) {
      categories.insert(n.cle, noeud);
      noeud->setExpanded(true);
    } else {
      noeud->setData(0, Qt::UserRole, n.contenu);
    }
  }
  (void)Arbres::SauverArbre(*m_arbre, kListeRapports);
}

void FormReporting::ViderRapport() {
  m_navigateur->setHtml(QString());
  m_pageAffichee.clear();
  m_titre->clear();
  m_param->clear();
  m_requete->clear();
  m_libelleParam->clear();
  m_titre->setFocus();
}

void FormReporting::TreeView1_NodeClick(QTreeWidgetItem* noeud) {
  // A category node opens nothing.
  if (!noeud || !noeud->parent()) return;
  ViderRapport();
  m_titre->setText(noeud->text(0));
  m_requete->setPlainText(noeud->data(0, Qt::UserRole).toString());
  AfficherRapport(noeud->text(0));
  QApplication::processEvents();
  if (m_clicDroit) {
    m_clicDroit = false;
    m_menu->popup(QCursor::pos());
  }
}

void FormReporting::AfficherRapport(const QString& nom) {
  const std::shared_ptr<Base> base = OuvrirBase();
  const std::optional<QString> texte = base ? Rapports::Texte(*base, nom) : std::nullopt;
  if (!texte) return;
  const bool charge = m_ecranCharge;
  m_ecranCharge = false;
  m_titre->setText(nom);
  m_requete->setPlainText(*texte);
  m_ecranCharge = charge;
  ExecuterRequete();
}

void FormReporting::NouveauRapport_Click() {
  ViderRapport();
  DefinirHautCadreBlanc(kHautNouveau);
  m_navigateur->setSource(QUrl::fromLocalFile(PageAccueil()));
  m_pageAffichee.clear();
}

void FormReporting::MenuReportingModif_Click() {
  if (m_requete->toPlainText().isEmpty()) {
    AfficherMessage(QStringLiteral("Veuillez d'abord sélectionner une requête"), 0);
    return;
  }
  DefinirHautCadreBlanc(kHautModification);
}

void FormReporting::Valider_Click() {
  const QString texte = m_requete->toPlainText();
  if (!VerifierRequete(texte)) return;
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  switch (Rapports::Sauver(*base, m_titre->text(), texte)) {
    case Rapports::Sauvegarde::TitreVide:
      AfficherMessage(QStringLiteral("Vous devez renseigner le titre de votre requete"), 0);
      m_titre->setFocus();
      return;
    case Rapports::Sauvegarde::TitreTropLong:
      AfficherMessage(QStringLiteral("Le titre de la requête ne peut pas dépasser 50 caractères."), 0);
      m_titre->setFocus();
      return;
    case Rapports::Sauvegarde::Echec:
      AfficherMessage(TexteEchecEcriture(base->DerniereErreur()), 0);
      return;
    case Rapports::Sauvegarde::Faite:
      break;
  }
  InitListeReq();
  if (texte.toLower().contains(u"societes"))
    Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::ChargerFiltres);
}

void FormReporting::MenuReportingSuppr_Click() {
  if (m_requete->toPlainText().isEmpty()) {
    AfficherMessage(QStringLiteral("Veuillez d'abord sélectionner une requête"), 0);
    return;
  }
  if (AfficherMessage(QStringLiteral("Confirmez-vous la suppression de cette requête ?"), 1) != 1) return;
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  if (!Rapports::Supprimer(*base, m_titre->text())) AfficherMessage(TexteEchecEcriture(base->DerniereErreur()), 0);
  InitListeReq();
}

// ------------------------------------------------------------------ running

void FormReporting::DefinirCritere(const QString& libelle) {
  m_libelleParam->setText(libelle);
  const QString haut = libelle.toUpper();
  if (libelle.isEmpty()) m_param->clear();
  if (haut.contains(u"DATE")) m_param->setText(Horloge::Aujourdhui().addDays(-5).toString(QStringLiteral("dd/MM/yyyy")));
  if (haut.contains(u"UTIL") || haut.contains(u"PROPRI")) m_param->setText(Principale::Utilisateur());
  if (haut.contains(u"CATEG")) m_param->setText(Contexte::Societe().Categorie());
}

DemandeRequete FormReporting::Demande() const {
  DemandeRequete demande;
  demande.texte = m_requete->toPlainText();
  demande.param = m_param->text();
  demande.libelle = m_libelleParam->text();
  demande.categorieParDefaut =
      Fenetres::Demander(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::Categories).toStringList().value(1);
  demande.limite = m_limite->isChecked();
  return demande;
}

bool FormReporting::VerifierRequete(const QString& texte) {
  const ResultatRequete essai = RequeteUtilisateur().Verifier(texte);
  if (!essai.Reussie()) {
    AfficherMessage(essai.message, 0);
    return false;
  }
  return true;
}

void FormReporting::Soumettre_Click() {
  if (VerifierRequete(m_requete->toPlainText())) ExecuterRequete();
}

void FormReporting::ValiderSaisie_Click() {
  if (m_titre->text().isEmpty()) {
    AfficherMessage(QStringLiteral("Veuillez d'abord sélectionner une requête dans la liste."), 0);
    return;
  }
  ExecuterRequete();
}

void FormReporting::ExecuterRequete() {
  if (!m_ecranCharge) return;
  const Sablier sablier;
  const ResultatRequete resultat = RequeteUtilisateur().ExecuterSansBloquer(Demande());
  const QString page =
      resultat.Reussie() ? PageRapport::Ecrire(QStringLiteral("Reporting. ") + m_titre->text(), resultat) : QString();
  if (page.isEmpty()) {
    // The previous page stays shown.
    if (resultat.etat != ResultatRequete::Etat::Annulee)
      AfficherMessage(resultat.etat == ResultatRequete::Etat::Refusee ? resultat.message
                                                                      : RequeteUtilisateur::kErreurExecution,
                      0);
    m_param->setFocus();
    return;
  }
  // Read at once (the page is a local file): no wait for the browser.
  QFile fichier(page);
  if (fichier.open(QIODevice::ReadOnly)) m_navigateur->setHtml(QString::fromUtf8(fichier.readAll()));
  m_pageAffichee = page;
}

// ------------------------------------------------------------------ outputs

void FormReporting::ImprimerRapport() {
  if (!Habilitation(Droit::ExportDonnees)) {
    AfficherMessage(QStringLiteral("Vous n'avez pas les habilitations suffisantes pour effectuer cette opération"), 0);
    return;
  }
  if (!m_pageAffichee.isEmpty()) ImpressionHtml::AfficherApercuFichier(m_pageAffichee, this);
  else ImpressionHtml::AfficherApercuTexte(m_navigateur->toHtml(), this);
}

void FormReporting::Label6_Click() { ExporterCSV(Demande()); }

void FormReporting::Label9_Click() { Bureautique::OuvrirExcel(PageRapport::Chemin()); }

void FormReporting::MenuReportingEmail_Click() {
  const QString composeur = QString::fromLatin1(NomsMail::FormEnvoiMail::Nom);
  QWidget* ecran = Fenetres::AuPremierPlan(composeur);
  if (!ecran) return;
  if (auto* sujet = ecran->findChild<QLineEdit*>(QString::fromLatin1(NomsMail::FormEnvoiMail::Sujet)))
    sujet->setText(m_titre->text());
  QFile page(PageRapport::Chemin());
  if (page.open(QIODevice::ReadOnly))
    Fenetres::Appeler(composeur, NomsMail::FormEnvoiMail::SetEditorHtml, QString::fromUtf8(page.readAll()));
  if (auto* destinataire = ecran->findChild<QWidget*>(QString::fromLatin1(NomsMail::FormEnvoiMail::Destinataire)))
    destinataire->setFocus();
}

// ------------------------------------------------------------------ links

void FormReporting::WebBrowser1_Lien(const QUrl& adresse) {
  const QString nom = PageRapport::SocieteDuLien(adresse.toString(QUrl::FullyEncoded));
  if (nom.isEmpty()) return;
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  const ValeurLue num = base->Valeur(QStringLiteral("SELECT Num FROM Societes WHERE RaisonSociale = ? ORDER BY Num"), {nom});
  if (!num.Trouvee()) return;
  m_num->setText(num.valeur.toString());
  Fenetres::AuPremierPlan(NomsSocietes::FormProspect::Nom);
  Principale::DefinirEcranEnCours(QStringLiteral("0"));
  if (Fenetres::EstChargee(NomsAgenda::FormListeActions::Nom)) {
    Fenetres::AuPremierPlan(NomsAgenda::FormListeActions::Nom);
    QApplication::processEvents();
  }
  Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::AfficherItem, num.valeur.toInt());
}
