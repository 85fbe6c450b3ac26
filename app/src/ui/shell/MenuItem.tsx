// One entry of the drawers and the side bar: an icon and a label.
import { Icon } from '../components/Icon';

interface Props {
  icon: string;
  label: string;
  onClick: () => void;
  active?: boolean;
  danger?: boolean;
  title?: string;
}

export function MenuItem({ icon, label, onClick, active = false, danger = false, title }: Props) {
  const classes = ['entree-menu', active ? 'active' : '', danger ? 'destructive' : ''].filter(Boolean).join(' ');
  return (
    <button type="button" class={classes} aria-current={active ? 'page' : undefined} title={title} onClick={onClick}>
      <Icon name={icon} />
      <span class="libelle-entree">{label}</span>
    </button>
  );
}
