/*
 * Carries out the commands behind the pictures of the company screen. ImagesVoletListe builds the
 * button row above the tree, and a click there passes its index to ImageListeDeroulante_Click,
 * which shows or hides a pick list, calls back into the screen, or opens a window. Export and
 * printing first go through AccordListe, then share the query of RequeteListe, so both cover the
 * same companies. The printing function is held in one static variable that DefinirImprimeurListe
 * can replace.
 */
#include "companies/ImagesListe.h"

#include "agenda/NomsAgenda.h"
#include "companies/CommandesListe.h"
#include "companies/ExecutionCommande.h"
#include "companies/FormProspect.h"
#include "companies/ReglesListe.h"
#include "core/FiltreSocietes.h"
#include "core/Droits.h"
#include "core/ExportCSV.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Impressions.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/Traduction.h"
#include "reporting/NomsRapports.h"
#include "settings/NomsParametres.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace ImagesListe {

QString RequeteListe(Usage usage, const QString& resultatRecherche, const QString& filtre) {
  QString requete = usage == Usage::Export
                        ? QStringLiteral("Select * from Societes")
                        : QStringLiteral("Select categorie, raisonsociale, adresse1, adresse2, cp, ville, nomcontact, "
                                         "telephone from Societes");
  // A search result takes the place of the filter altogether. Numbers 12 and 45 give "where num in
  // (12,45)"; a result that yields no number gives "where 0", which selects no row instead of the
  // whole table.
  if (!resultatRecherche.isEmpty()) {
    QStringList numeros;
    for (const qint64 num : CommandesListe::Numeros(resultatRecherche)) numeros << QString::number(num);
    requete += numeros.isEmpty() ? QStringLiteral(" where 0") : QStringLiteral(" where num in (") + numeros.join(u',') + u')';
  } else {
    // The companies the tree lists: those of the filter, candidates and
    // companies deleted in synchronised mode left out.
    requete += QStringLiteral(" where (Categorie IS NULL OR Categorie NOT IN ('Candidats', 'DELETED'))");
    // The brackets keep an OR inside the filter from undoing the exclusion of the categories
    // before it.
    if (const QString condition = FiltreSocietes::Condition(filtre); !condition.isEmpty())
      requete += QStringLiteral(" and (") + condition + u')';
  }
  return requete + QStringLiteral(" order by Categorie, RaisonSociale");
}

}  // namespace ImagesListe

namespace CommandesListe {

namespace {

void ImprimerPage(const QString& titre, const QString& requete) { Impressions::Resultat(titre, requete); }

// The function-local static is built on first use and returned by reference, so an assignment
// through it changes the printer for later calls.
std::function<void(const QString&, const QString&)>& Imprimeur() {
  static std::function<void(const QString&, const QString&)> imprimeur = ImprimerPage;
  return imprimeur;
}

const QString kSansHabilitation =
    QStringLiteral("Vous n'avez pas les habilitations suffisantes pour effectuer cette opération");

// Finds the list by its object name among the screen's children. The result is null when there is
// none, which Basculer accepts.
QListWidget* Liste(const FormProspect& ecran, const char* nom) {
  return ecran.findChild<QListWidget*>(QString::fromLatin1(nom));
}

// Shows a hidden pick list with the focus, hides a shown one.
void Basculer(QListWidget* liste) {
  if (!liste) return;
  const bool montrer = liste->isHidden();
  liste->setVisible(montrer);
  if (montrer) liste->setFocus();
}

// The listed companies, when right 5 is granted and, past 500 of them, the
// user confirms.
bool AccordListe(const FormProspect& ecran, const QString& question) {
  if (!Habilitation(Droit::ExportDonnees)) {
    AfficherMessage(kSansHabilitation, 0);
    return false;
  }
  const QString compteur = ecran.NbContacts()->text();
  // The size is read from the number at the head of the counter's text, not from the query. 500
  // companies pass without a question, 501 ask for confirmation.
  if (ReglesListe::NombreEnTete(compteur) > 500 &&
      AfficherMessage(Traduire(question) + compteur + QStringLiteral(" ?"), 1) != Reponse::Ok)
    return false;
  return true;
}

QString Requete(const FormProspect& ecran, ImagesListe::Usage usage) {
  return ImagesListe::RequeteListe(usage, ecran.Etat().RechercheMontree(), Principale::Filtre);
}

void DetailSuivi(FormProspect& ecran) {
  auto* suivi = ecran.findChild<QTreeWidget*>(QStringLiteral("ListeSuivi"));
  if (!suivi || suivi->topLevelItemCount() == 0) return;
  // The saved setting holds the present state, so 0 means this click expands. The new state is
  // written back below for the next click to reverse.
  const bool etendre = ReglesListe::NombreEnTete(Principale::Texte(QStringLiteral("SuiviEtendu"))) == 0;
  // Hidden while the nodes open or close, so that the tree is not redrawn at each one.
  suivi->hide();
  QList<QTreeWidgetItem*> noeuds;
  for (QTreeWidgetItemIterator it(suivi); *it; ++it) {
    noeuds << *it;
    if ((*it)->childCount() > 0) (*it)->setExpanded(etendre);
  }
  // Selects the last but one node in tree order, children included: with five nodes, the one at
  // index 3. A single node leaves the selection alone.
  if (noeuds.size() >= 2) suivi->setCurrentItem(noeuds.at(noeuds.size() - 2));
  Principale::Perso.DefinirTexte(QStringLiteral("SuiviEtendu"), etendre ? QStringLiteral("1") : QStringLiteral("0"));
  suivi->show();
}

void ListeProprietaires(FormProspect& ecran) {
  if (!Habilitation(Droit::Administration)) return;
  QListWidget* liste = Liste(ecran, "ListeUtil");
  if (!liste) return;
  // The users are loaded at the first opening only, followed by an empty entry; later openings
  // show the same items.
  if (liste->count() == 0) {
    liste->addItems(Principale::ListeUtilisateurs);
    liste->addItem(QString());
  }
  Basculer(liste);
}

void ListeActivites(FormProspect& ecran) {
  if (ecran.Num().isEmpty()) {
    AfficherMessage(QStringLiteral("Veuillez d'abord sélectionner une société"), 0);
    return;
  }
  QListWidget* liste = Liste(ecran, "ListeActivites");
  if (!liste) return;
  Basculer(liste);
  const QString fichier = Principale::Chemin + QStringLiteral("/PJ/listeFree1.txt");
  // Without the file the list keeps its items. With it, a list of 1 to 98 items is kept, while an
  // empty one or one of 99 or more is read again. This runs after the toggle, so hiding the list
  // can reload it too.
  if (!QFileInfo::exists(fichier) || (liste->count() != 0 && liste->count() < 99)) return;
  liste->clear();
  const QString contenu = Fichiers::LireFichier(fichier);
  if (!contenu.isEmpty()) liste->addItems(contenu.split(QStringLiteral("\r\n")));
}

}  // namespace

void DefinirImprimeurListe(std::function<void(const QString&, const QString&)> imprimeur) {
  // An empty function puts ImprimerPage back, so the stored printer stays callable.
  Imprimeur() = imprimeur ? std::move(imprimeur) : ImprimerPage;
}

void ImageListeDeroulante_Click(FormProspect& ecran, int index) {
  // The indexes are those ImagesVoletListe gives its buttons, so the two must change together. An
  // unknown index does nothing.
  switch (index) {
    case 0:
      // The legal status list is closed first, so that it does not stay open beside the
      // categories.
      if (QListWidget* statuts = Liste(ecran, "ListeStatutsJuridiques")) statuts->hide();
      Basculer(ecran.ListeCategories());
      break;
    case 1:
      Basculer(Liste(ecran, "ListeUtilisateurs"));
      break;
    case 2:
      ecran.NouveauProspect_Click();
      break;
    case 3:
      // The flag is flipped and the cache emptied before InitListe, because the rebuild must see
      // the new choice rather than earlier content.
      ecran.DefinirAfficherCorbeille(ecran.AfficherCorbeille() == 0 ? 1 : 0);
      Fichiers::ViderCache();
      ecran.InitListe();
      break;
    case 4:
      DetailSuivi(ecran);
      break;
    case 5:
      Basculer(Liste(ecran, "ListeStatutsJuridiques"));
      break;
    case 6:
      ListeProprietaires(ecran);
      break;
    case 7:
      Basculer(Liste(ecran, "ListeTypeDoc"));
      break;
    case 8:
      if (AccordListe(ecran, QStringLiteral("Confirmez-vous l'export des")))
        ExporterCSV(Requete(ecran, ImagesListe::Usage::Export));
      break;
    case 9:
      ListeActivites(ecran);
      break;
    case 10:
      Fenetres::AuPremierPlan(NomsAgenda::FormListeActions::Nom);
      break;
    case 11:
      // Printing needs the same right and the same confirmation past 500 companies as the export.
      if (AccordListe(ecran, QStringLiteral("Confirmez-vous l'impression des")) && Imprimeur())
        Imprimeur()(QStringLiteral("Liste des sociétés"), Requete(ecran, ImagesListe::Usage::Impression));
      break;
    case 12:
      Fenetres::AuPremierPlan(NomsRapports::FormFiltre::Nom);
      ecran.Recherche()->clear();
      break;
    default:
      break;
  }
}

QWidget* ImagesVoletListe(FormProspect& ecran) {
  struct Image {
    int index;
    QStyle::StandardPixmap image;
    const char* infobulle;
  };
  // The new-company and filter pictures have no tooltip.
  const Image images[] = {{2, QStyle::SP_FileIcon, nullptr},
                          {3, QStyle::SP_TrashIcon, "Afficher la corbeille"},
                          {8, QStyle::SP_DialogSaveButton, "Exporter la liste en cours"},
                          {11, QStyle::SP_FileDialogListView, "Imprimer la liste en cours"},
                          {12, QStyle::SP_FileDialogContentsView, nullptr}};
  // The row is a child of the screen, which deletes it; the caller only has to place it in a
  // layout.
  auto* rangee = new QWidget(&ecran);
  auto* disposition = new QHBoxLayout(rangee);
  disposition->setContentsMargins(0, 0, 0, 0);
  for (const Image& image : images) {
    auto* bouton = new QToolButton(rangee);
    // The object name carries the index, for example ImageListeDeroulante8 for the export button.
    bouton->setObjectName(QStringLiteral("ImageListeDeroulante%1").arg(image.index));
    bouton->setIcon(ecran.style()->standardIcon(image.image));
    bouton->setAutoRaise(true);
    bouton->setCursor(Qt::PointingHandCursor);
    if (image.infobulle) bouton->setToolTip(QString::fromUtf8(image.infobulle));
    // The index is copied into the lambda because the loop variable is gone by the time of a
    // click. With the screen as context, the connection ends when the screen is destroyed.
    QObject::connect(bouton, &QToolButton::clicked, &ecran, [&ecran, index = image.index] {
      ImageListeDeroulante_Click(ecran, index);
    });
    disposition->addWidget(bouton);
  }
  disposition->addStretch(1);
  return rangee;
}

void ImageToutAfficher_Click(FormProspect&) {
  // The settings window is brought forward before the call that is addressed to it by name.
  Fenetres::AuPremierPlan(NomsParametres::FormParametres::Nom);
  Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::AfficherParam, 7);
}

}  // namespace CommandesListe
