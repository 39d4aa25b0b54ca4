#pragma once
// The commands of the company list that act on the multi-selection, or on
// the company shown on the card when there is none: moving, merging,
// deleting and contacting companies, and the pictures of the company screen.

#include <QList>
#include <QString>
#include <functional>

class FormProspect;
class QWidget;

namespace CommandesListe {

void MenuCatItem_Click(FormProspect& ecran, int index);
void MenuNewCat_Click(FormProspect& ecran);
void MenuFusionner_Click(FormProspect& ecran);
void MenuSupprimer_Click(FormProspect& ecran);
void MenuProspectMail_Click(FormProspect& ecran);
void MenuProspectTel_Click(FormProspect& ecran);
void MenuContactCourrier_Click(FormProspect& ecran);
void ImageListeDeroulante_Click(FormProspect& ecran, int index);
void ImageToutAfficher_Click(FormProspect& ecran);

// The row of pictures of the list pane (new company, trash switch, export,
// print, filter builder), each named ImageListeDeroulante and its index.
QWidget* ImagesVoletListe(FormProspect& ecran);

// The printer of result lists (title, query) that the print picture hands
// the listed companies to; an empty one brings back the HTML page print-out.
void DefinirImprimeurListe(std::function<void(const QString& titre, const QString& requete)> imprimeur);

// ---------------------------------------------------------------- shared by the commands
// The numbers the command acts on: the multi-selection when it is not
// empty (numbers checked), otherwise the card's company, when there is one.
struct Portee {
  bool multiple = false;
  QList<qint64> numeros;
};
Portee PorteeCommande(const FormProspect& ecran);

}  // namespace CommandesListe
