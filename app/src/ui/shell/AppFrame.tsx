// The page's outer frame, carrying the classes of the window's size.
import type { ComponentChildren } from 'preact';
import type { Layout } from './responsive';
import { sizeClasses } from './responsive';

interface Props {
  layout: Layout;
  extra?: string[];
  children: ComponentChildren;
}

export function AppFrame({ layout, extra = [], children }: Props) {
  const classes = ['application', ...sizeClasses(layout), ...extra].filter(Boolean).join(' ');
  return <div class={classes}>{children}</div>;
}
