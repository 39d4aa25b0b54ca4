// The print button of the calendar screen: the view on screen written as an
// HTML page of the temporary folder, then shown in the print preview.

#include "agenda/FormNewCal.h"
#include "agenda/ImpressionCalendrier.h"
#include "core/Horloge.h"
#include "core/PageImprimee.h"
#include "core/Principale.h"

#include <QLabel>

void FormNewCal::ImageImprimer_Click() {
  // Boxes changed one by one since the last drawing: the slots are drawn again first.
  if (m_cadresModifies) {
    m_debutDernierTrace = kTraceForce;
    ChargerCalendrier();
  }
  Calendrier::DonneesImpression donnees;
  donnees.vue = m_modeVue;
  donnees.legende = m_labelJour[8]->text();
  for (int d = 0; d < 7; ++d) {
    donnees.nomsJours[d] = m_labelJour[d]->text();
    donnees.datesJours[d] = m_labelJour2[d]->text();
  }
  donnees.cases = m_cases;
  donnees.textesLignes = m_textesLignes;
  donnees.consultee = m_dateConsultee;
  donnees.login = Principale::Utilisateur();
  donnees.aujourdhui = Horloge::Aujourdhui();
  if (m_modeVue == Calendrier::Vue::Mois)
    m_decalageMois = Calendrier::DecalageMois(QDate(m_dateConsultee.year(), m_dateConsultee.month(), 1));
  setCursor(Qt::WaitCursor);
  const QStringList page = Calendrier::PageImpression(donnees);
  unsetCursor();
  PageImprimee::Imprimer(page, this);
}
