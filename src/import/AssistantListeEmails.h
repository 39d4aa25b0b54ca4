#pragma once
// The assistant's run of a pasted list of addresses: reads its paste box
// and category, integrates the list (ListeEmails) and shows the count.

class QWidget;

// Asks for a paste when the box is empty; otherwise integrates it, empties
// the box and rebuilds the company tree of the companies screen.
void IntegrerListeEmails(QWidget& assistant);
