/*
 * Keeps the desktop field modes' one presenter in a function-local static, built on first use;
 * setting replaces it whole, unset pages included.
 */
#include "modes/field_hosts/field_mode_presenter.h"

namespace tarvex::field
{

namespace
{

FieldModePresenter& fieldPresenterSlot()
{
    static FieldModePresenter presenter;
    return presenter;
}

} // namespace

void setFieldModePresenter(FieldModePresenter presenter)
{
    fieldPresenterSlot() = std::move(presenter);
}

const FieldModePresenter& fieldModePresenter()
{
    return fieldPresenterSlot();
}

} // namespace tarvex::field
